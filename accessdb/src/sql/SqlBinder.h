// Resolving the names of an expression against the columns in scope.
#pragma once

#include "SqlSelectPlan.h"

#include <vector>

namespace accessdb::sql {

struct BindContext {
    const Database *database; ///< null: subqueries cannot be planned
    const Scope &scope;
    std::vector<ParameterTarget> *targets = nullptr; ///< may be null
    std::vector<const Expr *> *aggregates = nullptr; ///< null where aggregates are not allowed
};

/// Binds column references to row positions (looking outwards for correlated subqueries), plans
/// subqueries, numbers aggregates and checks function names. Throws accessdb::Error naming an
/// unknown or ambiguous column, an unknown function, or an aggregate where none is allowed.
void bindExpression(Expr &expr, const BindContext &context);

/// True when the expression holds an aggregate outside subqueries.
bool containsAggregate(const Expr &expr);

/// Records the column that a parameter is compared with or assigned to.
void noteParameterTarget(const Expr &parameter, const ScopeColumn &column, std::vector<ParameterTarget> *targets);

} // namespace accessdb::sql
