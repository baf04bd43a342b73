/*
 * Binds parsed expressions to the scopes of a query. bindExpression walks each tree: column
 * references resolve to a depth and slot through the chain of scopes, and aggregates get numbered
 * slots. Function names and argument counts are checked, and subqueries are planned with the
 * current scope as their outer one so correlated references resolve. After a node's arguments are
 * bound, comparisons of a column with parameters record that column as the parameter's target. The
 * BindContext controls what is allowed: with no aggregates list an aggregate throws, and with no
 * database a subquery throws.
 */
#include "SqlBinder.h"

#include "SqlFunctions.h"
#include "SqlLexer.h"

#include <accessdb/Error.h>

namespace accessdb::sql {

namespace {

std::string displayName(const Expr &column)
{
    return column.qualifier.empty() ? column.name : column.qualifier + "." + column.name;
}

// Finds the column in the scope or one around it; sets depth and slot.
const ScopeColumn *resolve(Expr &expr, const Scope &scope)
{
    // Scopes are searched from the innermost outwards, and the first scope with a match wins, so
    // an inner column hides an outer one of the same name.
    int depth = 0;
    for (const Scope *s = &scope; s; s = s->outer, ++depth) {
        const ScopeColumn *found = nullptr;
        int slot = -1;
        for (std::size_t i = 0; i < s->columns.size(); ++i) {
            const ScopeColumn &c = s->columns[i];
            if (!equalsIgnoreCase(c.name, expr.name))
                continue;
            // An unqualified name matches any qualifier, so with columns a.ID and b.ID in one
            // scope, ID is ambiguous while a.ID binds to slot 0 at depth 0.
            if (!expr.qualifier.empty() && !equalsIgnoreCase(c.qualifier, expr.qualifier))
                continue;
            if (found)
                throw Error("ambiguous column name " + displayName(expr) + " (in " + found->qualifier + " and "
                            + c.qualifier + ")");
            found = &c;
            slot = static_cast<int>(i);
        }
        if (found) {
            expr.depth = depth;
            expr.slot = slot;
            return found;
        }
    }
    throw Error("unknown column " + displayName(expr));
}

bool isComparison(const Expr &expr)
{
    static constexpr std::string_view operators[] = {"=", "<>", "<", "<=", ">", ">="};
    if (expr.kind != Expr::Kind::Binary)
        return expr.kind == Expr::Kind::Between || expr.kind == Expr::Kind::InList || expr.kind == Expr::Kind::Like;
    for (std::string_view op : operators) {
        if (expr.op == op)
            return true;
    }
    return false;
}

// A parameter compared with a column takes that column's type when bound as text.
void noteComparedParameters(const Expr &expr, const Scope &scope, std::vector<ParameterTarget> *targets)
{
    if (!targets || !isComparison(expr) || expr.args.empty() || expr.args[0]->kind != Expr::Kind::Column)
        return;
    const Expr &column = *expr.args[0];
    const Scope *s = &scope;
    // Walks out column.depth scopes, the same count resolve stored, to find the scope the column
    // was bound in.
    for (int d = 0; d < column.depth && s; ++d)
        s = s->outer;
    if (!s)
        return;
    const ScopeColumn &target = s->columns[static_cast<std::size_t>(column.slot)];
    // Only arguments after the column are noted, so x BETWEEN ? AND ? records both parameters, but
    // ? = x records neither.
    for (std::size_t i = 1; i < expr.args.size(); ++i) {
        if (expr.args[i]->kind == Expr::Kind::Parameter)
            noteParameterTarget(*expr.args[i], target, targets);
    }
}

} // namespace

void noteParameterTarget(const Expr &parameter, const ScopeColumn &column, std::vector<ParameterTarget> *targets)
{
    if (!targets || !column.column)
        return;
    // targets grows to reach the parameter's position, leaving entries with no column for
    // parameters not yet noted.
    const auto index = static_cast<std::size_t>(parameter.parameter);
    if (targets->size() <= index)
        targets->resize(index + 1);
    // The first column recorded for a parameter is kept; later comparisons do not replace it.
    if (!(*targets)[index].column)
        (*targets)[index] = {column.column, column.table};
}

void bindExpression(Expr &expr, const BindContext &context)
{
    switch (expr.kind) {
    case Expr::Kind::Column:
        resolve(expr, context.scope);
        return;
    case Expr::Kind::Aggregate: {
        if (!context.aggregates)
            throw Error("aggregate function " + expr.name + " is not allowed here");
        // Arguments are bound with aggregates disallowed, so a nested aggregate such as
        // Sum(Count(x)) throws.
        BindContext inner = context;
        inner.aggregates = nullptr;
        for (auto &arg : expr.args)
            bindExpression(*arg, inner);
        // The slot is the aggregate's index in the list, which is the order
        // AggregateStates::results returns values in.
        expr.slot = static_cast<int>(context.aggregates->size());
        context.aggregates->push_back(&expr);
        return;
    }
    case Expr::Kind::Function:
        if (!isKnownFunction(expr.name, expr.args.size()))
            throw Error("unknown function " + expr.name + " with " + std::to_string(expr.args.size())
                        + " argument(s)");
        break;
    case Expr::Kind::InSelect:
    case Expr::Kind::Exists:
    case Expr::Kind::Scalar:
        if (!context.database)
            throw Error("there is no database to read the subquery from");
        // The subquery sees this scope as its outer one and shares the parameter targets, so
        // correlated columns and parameters inside it bind too.
        expr.plan = std::make_shared<SelectPlan>(*context.database, *expr.subquery, &context.scope, context.targets);
        break;
    default:
        break;
    }
    for (auto &arg : expr.args)
        bindExpression(*arg, context);
    // Runs after the arguments are bound, because it relies on the column argument's depth and
    // slot.
    noteComparedParameters(expr, context.scope, context.targets);
}

// Looks only through args and never into subquery, so an aggregate inside a subquery does not
// count.
bool containsAggregate(const Expr &expr)
{
    if (expr.kind == Expr::Kind::Aggregate)
        return true;
    for (const auto &arg : expr.args) {
        if (containsAggregate(*arg))
            return true;
    }
    return false;
}

} // namespace accessdb::sql
