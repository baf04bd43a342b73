// A SQLite database opened with the SQLite library.
#pragma once

#include "../ProviderSession.h"
#include "SqliteApi.h"
#include "SqliteInterrupt.h"
#include "SqliteTypeMap.h"

#include <QVariantList>

#include <memory>

namespace dbc {

class Connection;
class SqliteCipher;

/// The SQLite provider's open database. See `Connection` for the options it reads. A plain
/// database is opened with the linked SQLite library, an encrypted one with SQLCipher's (see
/// `SqliteCipher`); everything after opening goes through the library's `SqliteApi`.
class SqliteSession : public ProviderSession
{
public:
    /// Opens the connection's database file (":memory:" for a database in memory).
    static std::unique_ptr<SqliteSession> open(const Connection &connection);
    ~SqliteSession() override;

    QString serverVersion() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void interrupt() override;
    std::unique_ptr<ProviderStatement> prepare(const QString &sql) override;
    RowSet metaData(const QString &kind, const StringList &restrictions) override;

    /// Runs a statement with positional values ("?") and returns every row's values in order.
    QList<QVariantList> select(const QString &sql, const QVariantList &values = {});

private:
    SqliteSession(const SqliteApi &api, sqlite3 *db, QString catalog, SqliteTypeMap typeMap);
    void exec(const char *sql);
    void checkReadable(const QString &path, const SqliteCipher *cipher);

    const SqliteApi &m_api;
    sqlite3 *m_db;
    QString m_catalog;
    SqliteTypeMap m_typeMap;
    SqliteInterrupt m_interrupt;
};

} // namespace dbc
