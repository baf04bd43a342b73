/*
 * Runs a TRANSFORM ... PIVOT query by rewriting it into an ordinary grouped SELECT and reshaping
 * its rows. The constructor appends the pivot to GROUP BY and to the items, with the value item
 * after it, and plans the result. open reads the grouped rows: each distinct set of heading values
 * becomes one output row, the pivot value picks the column, and the value fills that cell. Columns
 * follow the PIVOT ... IN list in its order, or else every pivot value found in orderValues order.
 */
#include "SqlCrosstab.h"

#include "RowsResult.h"
#include "SqlBinder.h"
#include "SqlValueOps.h"

#include <accessdb/Error.h>

#include <map>

namespace accessdb::sql {

namespace {

// The pivot expression is grouped by and shown: a copy of its syntax serves the grouping.
ExprPtr copyOf(const Expr &expr)
{
    // A subquery cannot be copied here, since the copy carries syntax only.
    if (expr.subquery)
        throw Error("a subquery in the PIVOT expression is not supported");
    // Bindings other than the parameter number (depth, slot, plan) are not copied, as the planner
    // binds the copy on its own; the copied parameter number keeps both copies on the same
    // parameter.
    auto copy = std::make_unique<Expr>();
    copy->kind = expr.kind;
    copy->position = expr.position;
    copy->literal = expr.literal;
    copy->qualifier = expr.qualifier;
    copy->name = expr.name;
    copy->op = expr.op;
    copy->negated = expr.negated;
    copy->height = expr.height;
    copy->parameter = expr.parameter;
    for (const auto &arg : expr.args)
        copy->args.push_back(copyOf(*arg));
    return copy;
}

bool isLiteral(const Expr &expr)
{
    // Accepts a signed literal such as -5 but not NOT applied to a literal.
    return expr.kind == Expr::Kind::Literal
        || (expr.kind == Expr::Kind::Unary && expr.op != "NOT" && expr.args[0]->kind == Expr::Kind::Literal);
}

struct ValueLess {
    bool operator()(const Value &a, const Value &b) const { return orderValues(a, b) < 0; }
};

std::string columnName(const Value &pivot)
{
    return isNull(pivot) ? "<>" : toText(pivot);
}

} // namespace

CrosstabPlan::CrosstabPlan(const Database &database, SelectStatement &statement, std::vector<ParameterTarget> *targets)
{
    Crosstab &crosstab = *statement.crosstab;
    if (statement.groupBy.empty())
        throw Error("a TRANSFORM query needs GROUP BY for its row headings");
    if (statement.top)
        throw Error("TOP in a TRANSFORM query is not supported");
    if (!statement.unions.empty())
        throw Error("UNION in a TRANSFORM query is not supported");
    if (!statement.into.empty())
        throw Error("TRANSFORM ... INTO is not supported");
    if (!containsAggregate(*crosstab.value))
        throw Error("the value of a TRANSFORM query must use an aggregate function such as Sum or Count");
    for (const SelectItem &item : statement.items) {
        if (!item.expr)
            throw Error("a TRANSFORM query names its row headings: * is not supported");
        if (containsAggregate(*item.expr))
            throw Error("a row heading with an aggregate (a row total) in a TRANSFORM query is not supported");
    }
    if (!crosstab.columns.empty()) {
        const Scope none;
        std::vector<Value> fixed;
        for (auto &column : crosstab.columns) {
            if (!isLiteral(*column))
                throw Error("PIVOT ... IN takes literal values");
            // Bound with an empty scope and no database, so the literal evaluates without a row.
            bindExpression(*column, {nullptr, none, nullptr, nullptr});
            fixed.push_back(evaluate(*column, Frame{}));
        }
        fixedColumns_ = std::move(fixed);
    }
    // Counted before the pivot and value are appended, so each planned row holds the headings,
    // then the pivot at index headings_, then the value at headings_ + 1.
    headings_ = statement.items.size();
    // The copy serves the grouping while the original moves into the items, as one node cannot sit
    // in both lists.
    statement.groupBy.push_back(copyOf(*crosstab.pivot));
    statement.items.push_back({std::move(crosstab.pivot), {}, {}});
    statement.items.push_back({std::move(crosstab.value), {}, {}});
    // The plan is built from the rewritten statement, which is changed in place.
    plan_ = std::make_unique<SelectPlan>(database, statement, nullptr, targets);
}

CrosstabPlan::~CrosstabPlan() = default;

std::unique_ptr<ResultSet> CrosstabPlan::open(const std::vector<Value> *parameters) const
{
    struct Cell {
        std::size_t row;
        Value pivot;
        Value value;
    };
    // Rows keep the order the grouped query gives them: by their headings, or by its ORDER BY.
    std::map<std::vector<Value>, std::size_t, RowsLess> rowOf;
    std::vector<std::vector<Value>> headings;
    std::vector<Cell> cells;
    std::map<Value, std::size_t, ValueLess> columnOf;
    if (fixedColumns_) {
        for (const Value &value : *fixedColumns_)
            columnOf.emplace(value, columnOf.size());
    }
    for (auto rows = plan_->open(parameters, nullptr); rows->next();) {
        const std::vector<Value> &row = rows->values();
        std::vector<Value> heading(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(headings_));
        // Maps each distinct heading to its output row, numbered in the order first seen.
        const auto found = rowOf.emplace(heading, headings.size());
        if (found.second)
            headings.push_back(std::move(heading));
        cells.push_back({found.first->second, row[headings_], row[headings_ + 1]});
        if (!fixedColumns_)
            columnOf.emplace(row[headings_], 0);
    }
    std::vector<std::string> names(plan_->columnNames().begin(),
                                   plan_->columnNames().begin() + static_cast<std::ptrdiff_t>(headings_));
    if (fixedColumns_) {
        for (const Value &value : *fixedColumns_)
            names.push_back(columnName(value));
    } else {
        std::size_t position = 0;
        // The map is ordered by orderValues, so pivots "Mar", "Jan" and "Feb" become columns in
        // that comparison's order, not the order they were read.
        for (auto &[value, column] : columnOf) {
            column = position++;
            names.push_back(columnName(value));
        }
    }
    const std::size_t width = names.size();
    // Widening fills every pivot column with Null, which stays for any heading and pivot pair the
    // query produced no row for.
    for (auto &heading : headings)
        heading.resize(width);
    for (Cell &cell : cells) {
        const auto column = columnOf.find(cell.pivot);
        // With a fixed IN list, a pivot value not in the list matches no column and its cell is
        // dropped.
        if (column != columnOf.end())
            headings[cell.row][headings_ + column->second] = std::move(cell.value);
    }
    auto result = std::make_unique<RowsResult>(std::move(names));
    for (auto &row : headings)
        result->add(std::move(row));
    return result;
}

} // namespace accessdb::sql
