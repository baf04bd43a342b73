/*
 * Evaluates an expression tree against a Frame that supplies the current row, the parameters, the
 * aggregate results and an outer frame for correlated subqueries. evaluate dispatches on
 * Expr::Kind to the helpers here, and Null follows three-valued logic: comparisons, BETWEEN and
 * LIKE with Null, and IN lists that meet Null without finding a match, all give Null. Each
 * subquery is opened through its plan with the current frame as its outer frame, once for every
 * evaluation. IIf, Switch and Choose evaluate only the branches they need; every other function
 * gets all of its arguments evaluated and is passed to callFunction.
 */
#include "SqlEvaluator.h"

#include "SqlFunctions.h"
#include "SqlLike.h"
#include "SqlSelectPlan.h"
#include "SqlValueOps.h"

#include <accessdb/Error.h>

#include <cmath>

namespace accessdb::sql {

namespace {

Value comparison(const std::string &op, const Value &a, const Value &b)
{
    const auto order = compareValues(a, b);
    // When compareValues gives no order, the comparison gives Null.
    if (!order)
        return {};
    if (op == "=")
        return *order == 0;
    if (op == "<>")
        return *order != 0;
    if (op == "<")
        return *order < 0;
    if (op == "<=")
        return *order <= 0;
    if (op == ">")
        return *order > 0;
    return *order >= 0;
}

// Three-valued logic: Null is unknown.
Value logical(const Expr &expr, const Frame &frame)
{
    const auto left = truth(evaluate(*expr.args[0], frame));
    // Short-circuits: a false left side of AND or a true left side of OR skips the right side,
    // together with any subquery it holds.
    if (expr.op == "AND" && left == false)
        return false;
    if (expr.op == "OR" && left == true)
        return true;
    const auto right = truth(evaluate(*expr.args[1], frame));
    if (expr.op == "XOR") {
        if (!left || !right)
            return {};
        return *left != *right;
    }
    if (expr.op == "AND") {
        if (right == false)
            return false;
        // True AND Null, and Null AND Null, give Null.
        return left && right ? Value(true) : Value();
    }
    if (right == true)
        return true;
    // False OR Null gives Null.
    return left && right ? Value(false) : Value();
}

Value binary(const Expr &expr, const Frame &frame)
{
    const std::string &op = expr.op;
    if (op == "AND" || op == "OR" || op == "XOR")
        return logical(expr, frame);
    const Value a = evaluate(*expr.args[0], frame);
    const Value b = evaluate(*expr.args[1], frame);
    if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=")
        return comparison(op, a, b);
    return arithmetic(op, a, b);
}

Value unary(const Expr &expr, const Frame &frame)
{
    const Value v = evaluate(*expr.args[0], frame);
    if (expr.op == "NOT") {
        const auto t = truth(v);
        return t ? Value(!*t) : Value();
    }
    // Unary plus returns its operand unchanged, without any numeric check.
    if (expr.op == "+" || isNull(v))
        return v;
    // INT64_MIN has no int64 negation, so it and every non-integer value go through arithmetic as
    // 0 minus the value.
    if (const auto *i = std::get_if<std::int64_t>(&v); i && *i != INT64_MIN)
        return -*i;
    return arithmetic("-", std::int64_t{0}, v);
}

// Expects a non-Null value to hold a bool; callers pass the bool results of comparisons and
// matches.
Value negate(bool negated, Value v)
{
    if (!negated || isNull(v))
        return v;
    return !std::get<bool>(v);
}

Value inList(const Expr &expr, const Frame &frame)
{
    const Value needle = evaluate(*expr.args[0], frame);
    if (isNull(needle))
        return {};
    bool sawNull = false;
    for (std::size_t i = 1; i < expr.args.size(); ++i) {
        const auto order = compareValues(needle, evaluate(*expr.args[i], frame));
        if (order == 0)
            return negate(expr.negated, true);
        // With no match, a Null element makes the result Null: 3 IN (1, Null) and 3 NOT IN (1,
        // Null) both give Null.
        sawNull = sawNull || !order;
    }
    return sawNull ? Value() : negate(expr.negated, false);
}

Value inSelect(const Expr &expr, const Frame &frame)
{
    const Value needle = evaluate(*expr.args[0], frame);
    if (isNull(needle))
        return {};
    auto rows = expr.plan->open(frame.parameters, &frame);
    bool sawNull = false;
    while (rows->next()) {
        // Only the first column of each row is compared.
        const auto order = compareValues(needle, rows->values().at(0));
        if (order == 0)
            return negate(expr.negated, true);
        sawNull = sawNull || !order;
    }
    return sawNull ? Value() : negate(expr.negated, false);
}

Value scalar(const Expr &expr, const Frame &frame)
{
    auto rows = expr.plan->open(frame.parameters, &frame);
    // No row gives Null; a second row throws.
    if (!rows->next())
        return {};
    Value v = rows->values().at(0);
    if (rows->next())
        throw Error("a subquery used as a value returned more than one row");
    return v;
}

Value function(const Expr &expr, const Frame &frame)
{
    if (expr.name == "IIF") {
        const auto condition = truth(evaluate(*expr.args[0], frame));
        // A Null condition counts as false, so it selects the third argument.
        return evaluate(*expr.args[condition == true ? 1 : 2], frame);
    }
    // Switch(condition, value, ...): the value of the first true condition, else Null.
    if (expr.name == "SWITCH") {
        // An odd trailing argument, which has no value to go with it, is never evaluated.
        for (std::size_t i = 0; i + 1 < expr.args.size(); i += 2) {
            if (truth(evaluate(*expr.args[i], frame)) == true)
                return evaluate(*expr.args[i + 1], frame);
        }
        return {};
    }
    // Choose(index, first, second, ...): index rounded to a whole number; Null out of range.
    if (expr.name == "CHOOSE") {
        const Value index = evaluate(*expr.args[0], frame);
        if (isNull(index))
            return {};
        const auto number = toNumber(index);
        if (!number)
            throw Error("Choose: invalid argument \"" + toText(index) + "\"");
        const double chosen = std::nearbyint(*number);
        // args[0] holds the index, so the index maps straight onto args: Choose(2.4, "a", "b")
        // rounds to 2 and gives "b", while 0 or 3 gives Null.
        if (!(chosen >= 1 && chosen < static_cast<double>(expr.args.size())))
            return {};
        return evaluate(*expr.args[static_cast<std::size_t>(chosen)], frame);
    }
    std::vector<Value> args;
    args.reserve(expr.args.size());
    for (const auto &arg : expr.args)
        args.push_back(evaluate(*arg, frame));
    return callFunction(expr.name, args);
}

} // namespace

Value evaluate(const Expr &expr, const Frame &frame)
{
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return expr.literal;
    case Expr::Kind::Column: {
        const Frame *f = &frame;
        // depth counts how many frames outward the column's row lies, one step per level of
        // subquery nesting.
        for (int d = 0; d < expr.depth; ++d)
            f = f->outer;
        return (*f->row)[static_cast<std::size_t>(expr.slot)];
    }
    case Expr::Kind::Parameter:
        return (*frame.parameters)[static_cast<std::size_t>(expr.parameter)];
    case Expr::Kind::Unary:
        return unary(expr, frame);
    case Expr::Kind::Binary:
        return binary(expr, frame);
    case Expr::Kind::Function:
        return function(expr, frame);
    case Expr::Kind::Aggregate:
        return (*frame.aggregates)[static_cast<std::size_t>(expr.slot)];
    case Expr::Kind::Between: {
        const Value v = evaluate(*expr.args[0], frame);
        const auto low = compareValues(v, evaluate(*expr.args[1], frame));
        const auto high = compareValues(v, evaluate(*expr.args[2], frame));
        // Null at either end, or a Null value, makes BETWEEN give Null.
        if (!low || !high)
            return {};
        return negate(expr.negated, *low >= 0 && *high <= 0);
    }
    case Expr::Kind::InList:
        return inList(expr, frame);
    case Expr::Kind::InSelect:
        return inSelect(expr, frame);
    case Expr::Kind::Exists: {
        auto rows = expr.plan->open(frame.parameters, &frame);
        // Only the first row is fetched; whether it exists decides the result.
        return negate(expr.negated, rows->next());
    }
    case Expr::Kind::Scalar:
        return scalar(expr, frame);
    case Expr::Kind::IsNull:
        // IS NULL never gives Null, only true or false.
        return isNull(evaluate(*expr.args[0], frame)) != expr.negated;
    case Expr::Kind::Like: {
        const Value text = evaluate(*expr.args[0], frame);
        const Value pattern = evaluate(*expr.args[1], frame);
        if (isNull(text) || isNull(pattern))
            return {};
        return negate(expr.negated, likeMatch(toText(text), toText(pattern)));
    }
    }
    return {};
}

bool passes(const Expr *condition, const Frame &frame)
{
    // No condition passes every row; a Null result counts as failing, just as false does.
    return !condition || truth(evaluate(*condition, frame)) == true;
}

} // namespace accessdb::sql
