// Evaluating planned expressions against a row.
#pragma once

#include "SqlAst.h"

#include <vector>

namespace accessdb::sql {

/// What an expression sees while it is evaluated: the current row of its query level, the
/// aggregate results of the current group (after GROUP BY), the statement's parameter values and
/// the frame of the enclosing query for correlated subqueries.
struct Frame {
    const std::vector<Value> *row = nullptr;
    const std::vector<Value> *aggregates = nullptr;
    const std::vector<Value> *parameters = nullptr;
    const Frame *outer = nullptr;
};

/// The value of a planned expression. Aggregate nodes read their result from the frame's
/// aggregates. Throws accessdb::Error for type mismatches and invalid function arguments.
Value evaluate(const Expr &expr, const Frame &frame);

/// A condition's outcome: only true passes (Null and false do not).
bool passes(const Expr *condition, const Frame &frame);

} // namespace accessdb::sql
