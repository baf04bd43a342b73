// An Access database opened with the accessdb engine.
#pragma once

#include "../ProviderSession.h"
#include "AccessTypeMap.h"

#include <memory>

namespace accessdb {
class Database;
}

namespace dbc {

class Connection;

/// The Access provider's open database. The engine reads .mdb and .accdb files and runs SELECT
/// statements of Access SQL; it writes only databases it creates itself, so this session, opened
/// on an existing file, refuses transactions and statements that change the database with a
/// clear message.
///
/// The database password is checked: a file protected by one opens only with the same
/// connection password. The user name is not used (no workgroup security).
class AccessSession : public ProviderSession
{
public:
    static std::unique_ptr<AccessSession> open(const Connection &connection);
    ~AccessSession() override;

    /// The file format, such as "Jet 4" or "ACE 12".
    QString serverVersion() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return false; }
    std::unique_ptr<ProviderStatement> prepare(const QString &sql) override;
    RowSet metaData(const QString &kind, const StringList &restrictions) override;

private:
    AccessSession(std::unique_ptr<accessdb::Database> database, QString catalog, bool unicode);
    [[noreturn]] static void refuseWriting();

    std::unique_ptr<accessdb::Database> m_database;
    QString m_catalog;
    AccessTypeMap m_typeMap;
};

} // namespace dbc
