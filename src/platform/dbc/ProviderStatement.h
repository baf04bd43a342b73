// What a provider offers for one prepared statement.
#pragma once

#include "ColumnDef.h"

#include <QVariant>
#include <QVector>

#include <vector>

namespace dbc {

class Params;

/// One statement prepared by a provider. It is executed any number of times: bind, execute,
/// fetch the rows (when it returns rows), and again. Failures raise an `Exception` with the
/// database's message.
class ProviderStatement
{
public:
    virtual ~ProviderStatement() = default;

    /// True when the statement returns rows (known once it is prepared).
    virtual bool returnsRows() const = 0;
    /// Gives every parameter of the statement its value, matching names without regard to case;
    /// a parameter of the statement that `params` lacks raises an error.
    virtual void bind(const Params &params) = 0;
    /// Runs the statement with the bound values, ending any earlier run first.
    virtual void execute() = 0;
    /// The result columns of the last run (of the statement when it has not run yet).
    virtual std::vector<ColumnDef> columns() const = 0;
    /// Reads the next row of the current run into `values`; false when there is none.
    virtual bool fetch(QVector<QVariant> &values) = 0;
    /// Rows inserted, updated or deleted by the last run; 0 for statements that return rows.
    virtual qint64 rowsAffected() const = 0;
    /// Ends the current run and releases what it holds (locks, cursors); the statement stays
    /// prepared.
    virtual void reset() = 0;
};

} // namespace dbc
