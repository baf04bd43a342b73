// An Access database opened with the accessdb engine.
#pragma once

#include "../ProviderSession.h"
#include "AccessTypeMap.h"

#include <accessdb/Interrupter.h>

#include <QtGlobal>

#include <filesystem>
#include <memory>

namespace accessdb {
class Database;
class Writer;
}

namespace dbc {

class Connection;

/// The Access provider's open database. Changes (DDL, INSERT, UPDATE, DELETE) go to an
/// `accessdb::Writer`, opened on the first transaction or the first statement that changes the
/// database and kept until the session closes; it changes the file in place. Reads (SELECT,
/// metadata) go to a reader of the file until then, and afterwards through the writer, so that
/// they see the transaction's own changes and never a page the writer has not committed. A file
/// marked read-only, or a table the writer cannot encode, stays readable and its first change
/// fails with the engine's reason.
///
/// Outside an explicit transaction every statement that changes the database commits on its
/// own. Closing the session forgets uncommitted changes.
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
    /// The writer flushes the commit on a thread of its own while the transaction goes on; a
    /// failure comes out of the next commit (or the first call that waits for the flush).
    void commitRetaining() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }
    /// Statements watch one interrupter: an interrupted write statement changes nothing.
    void interrupt() override { m_interrupter.interrupt(); }
    const accessdb::Interrupter &interrupter() const { return m_interrupter; }
    std::unique_ptr<ProviderStatement> prepare(const QString &sql) override;
    RowSet metaData(const QString &kind, const StringList &restrictions) override;

    /// The database as reads see it. Holders keep an old reader alive after tables change.
    std::shared_ptr<const accessdb::Database> reader() const;
    /// Changes whenever the reader is replaced (the writer opened, tables changed, rollback), so
    /// statements know to plan again.
    quint64 readerVersion() const;
    /// The writer, opened on first use.
    accessdb::Writer &writer();
    /// Called after a statement changed the database: commits it unless a transaction is open.
    void changed();

private:
    AccessSession(std::filesystem::path path, std::shared_ptr<const accessdb::Database> reader, QString catalog,
                  bool unicode);
    void followWriter() const;

    std::filesystem::path m_path;
    mutable std::shared_ptr<const accessdb::Database> m_reader;
    mutable quint64 m_readerVersion = 0;
    std::unique_ptr<accessdb::Writer> m_writer;
    bool m_inTransaction = false;
    QString m_catalog;
    AccessTypeMap m_typeMap;
    accessdb::Interrupter m_interrupter;
};

} // namespace dbc
