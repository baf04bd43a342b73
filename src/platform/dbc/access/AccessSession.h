// An Access database opened with the accessdb engine.
#pragma once

#include "../ProviderSession.h"
#include "AccessTypeMap.h"

#include <QtGlobal>

#include <filesystem>
#include <memory>

namespace accessdb {
class Database;
class Writer;
}

namespace dbc {

class Connection;

/// The Access provider's open database. Reads (SELECT, metadata) go to a reader of the file as
/// last committed; changes (DDL, INSERT, UPDATE, DELETE) go to an `accessdb::Writer`, opened on
/// the first transaction or the first statement that changes the database and kept until the
/// session closes. The writer accepts only files whose whole content it can write back (files
/// made by this engine); any other file stays readable and its first change fails with the
/// engine's reason.
///
/// Outside an explicit transaction every statement that changes the database commits on its
/// own. Inside one, reads still see the file as last committed: changes become visible to
/// SELECT after commit(). Closing the session forgets uncommitted changes.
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
    bool inTransaction() const override { return m_inTransaction; }
    std::unique_ptr<ProviderStatement> prepare(const QString &sql) override;
    RowSet metaData(const QString &kind, const StringList &restrictions) override;

    /// The file as last committed. Holders keep an old reader alive after a commit replaces it.
    std::shared_ptr<const accessdb::Database> reader() const { return m_reader; }
    /// Changes whenever a commit replaces the reader, so statements know to plan again.
    quint64 readerVersion() const { return m_readerVersion; }
    /// The writer, opened on first use.
    accessdb::Writer &writer();
    /// Called after a statement changed the database: commits it unless a transaction is open.
    void changed();

private:
    AccessSession(std::filesystem::path path, std::shared_ptr<const accessdb::Database> reader, QString catalog,
                  bool unicode);
    void reopenReader();

    std::filesystem::path m_path;
    std::shared_ptr<const accessdb::Database> m_reader;
    quint64 m_readerVersion = 0;
    std::unique_ptr<accessdb::Writer> m_writer;
    bool m_inTransaction = false;
    QString m_catalog;
    AccessTypeMap m_typeMap;
};

} // namespace dbc
