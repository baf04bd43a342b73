// The FROM clause of a planned SELECT: tables, derived tables and joins as row streams.
#pragma once

#include "SqlSelectPlan.h"

#include <memory>
#include <vector>

namespace accessdb::sql {

/// Rows of a FROM clause, one combined row (the columns of every table side by side) at a time.
class RowStream {
public:
    virtual ~RowStream() = default;
    virtual bool next() = 0;
    virtual const std::vector<Value> &row() const = 0;
};

/// A planned part of a FROM clause.
class SourcePlan {
public:
    virtual ~SourcePlan() = default;
    /// Adds the columns this source contributes to the scope, in row order.
    virtual void addColumns(Scope &scope) const = 0;
    virtual std::size_t width() const = 0;
    /// Offers the bound WHERE clause of a query reading only this source, so that a table can
    /// find its rows through an index when the clause fixes the leading columns of its key.
    virtual void useKeyLookup(const Expr *) {}
    virtual std::unique_ptr<RowStream> open(const std::vector<Value> *parameters, const Frame *outer) const = 0;
};

/// Plans the FROM clause (comma-separated references join without a condition) and fills the
/// scope with its columns; join conditions are bound in that scope. Throws accessdb::Error naming
/// a table that does not exist.
std::unique_ptr<SourcePlan> planSource(const Database &database, std::vector<std::unique_ptr<TableRef>> &from,
                                       Scope &scope, std::vector<ParameterTarget> *targets);

} // namespace accessdb::sql
