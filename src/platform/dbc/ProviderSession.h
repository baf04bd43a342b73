// What a provider offers for one open database.
#pragma once

#include "RowSet.h"

#include <QString>

#include <memory>

class StringList;

namespace dbc {

class ProviderStatement;

/// One open database of a provider. The connection owns it; statements it prepares must be
/// destroyed before it. Failures raise an `Exception` with the database's message.
class ProviderSession
{
public:
    virtual ~ProviderSession() = default;

    /// The version text of the engine behind the database.
    virtual QString serverVersion() const = 0;

    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    /// Commits the open transaction and goes on in a new one. A provider may still be making
    /// the commit durable when this returns; its next commit then waits for that and reports a
    /// failure. This one simply commits and starts the next transaction.
    virtual void commitRetaining()
    {
        commit();
        startTransaction();
    }
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    /// Stops the statement calls under way on other threads (see Connection::interrupt); safe
    /// to call from any thread while the session lives.
    virtual void interrupt() = 0;

    /// Prepares the single statement `sql` (":name" parameters allowed). Text that holds more
    /// than one statement raises an error: scripts split their text first.
    virtual std::unique_ptr<ProviderStatement> prepare(const QString &sql) = 0;

    /// The catalog rows of a metadata kind ("Tables", "Columns", …) with the columns that
    /// `MetaData` documents. The provider may use `restrictions` to read less; the caller
    /// filters the rows by them anyway.
    virtual RowSet metaData(const QString &kind, const StringList &restrictions) = 0;
};

} // namespace dbc
