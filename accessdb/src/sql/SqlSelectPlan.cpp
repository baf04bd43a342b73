/*
 * Plans and runs SELECT statements. The SelectPlan constructor binds the FROM, WHERE, GROUP BY,
 * select list, HAVING and ORDER BY to row slots once, collecting aggregate expressions and each
 * output's name and source column; each further UNION query gets a plan of its own. open then
 * creates a SelectRun, or a UnionRun for a union, which reads fresh rows from the source for the
 * given parameters and outer frame. SelectRun streams rows when nothing needs the whole result,
 * and otherwise builds, groups, sorts and cuts the full result on its first next; UnionRun gathers
 * its queries' rows, removes repeats and sorts them.
 */
#include "SqlSelectPlan.h"

#include "SqlAggregate.h"
#include "SqlBinder.h"
#include "SqlLexer.h"
#include "SqlSource.h"
#include "SqlValueOps.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace accessdb::sql {

SelectPlan::SelectPlan(const Database &database, SelectStatement &statement, const Scope *outer,
                       std::vector<ParameterTarget> *targets)
    : database_(database), statement_(statement)
{
    // The source is planned first because it fills scope_ with the columns every later expression
    // binds against.
    scope_.outer = outer;
    source_ = planSource(database, statement.from, scope_, targets);
    if (statement.where) {
        if (containsAggregate(*statement.where))
            throw Error("aggregate functions are not allowed in WHERE");
        // WHERE is bound without the aggregate list, aggregates having been refused just above;
        // only a single-table FROM offers it to the source for a key lookup.
        bindExpression(*statement.where, {&database, scope_, targets, nullptr});
        if (statement.from.size() == 1)
            source_->useKeyLookup(statement.where.get());
    }
    for (auto &key : statement.groupBy)
        bindExpression(*key, {&database, scope_, targets, nullptr});
    // The select list is planned before ORDER BY, which looks up positions and aliases in
    // columnNames_. It also comes before grouped_ is set, since binding it fills aggregates_.
    planSelectList(targets);
    if (statement.having)
        bindExpression(*statement.having, {&database, scope_, targets, &aggregates_});
    if (statement.unions.empty())
        planOrder(targets);
    else
        planUnion(outer, targets);
    // Any GROUP BY, aggregate or HAVING makes the run group, so SELECT Count(*) FROM t gives one
    // grouped row.
    grouped_ = !statement.groupBy.empty() || !aggregates_.empty() || statement.having;
    // identity_ holds only when there are as many outputs as source columns and each output copies
    // the source slot of its own position, as SELECT * over one table gives.
    identity_ = outputs_.size() == scope_.columns.size();
    for (std::size_t i = 0; identity_ && i < outputs_.size(); ++i)
        identity_ = !outputs_[i].expr && outputs_[i].slot == static_cast<int>(i);
}

SelectPlan::~SelectPlan() = default;

void SelectPlan::planSelectList(std::vector<ParameterTarget> *targets)
{
    // Expressions with no alias that are not a plain column of this level are named Expr1000,
    // Expr1001 and so on, in select-list order.
    int unnamed = 1000;
    for (SelectItem &item : statement_.items) {
        if (item.expr) {
            bindExpression(*item.expr, {&database_, scope_, targets, &aggregates_});
            outputs_.push_back({item.expr.get(), -1});
            // A column with nonzero depth is named and typed like any computed expression, with no
            // definition.
            const bool column = item.expr->kind == Expr::Kind::Column && item.expr->depth == 0;
            columnNames_.push_back(!item.alias.empty() ? item.alias
                                   : column            ? item.expr->name
                                                       : "Expr" + std::to_string(unnamed++));
            columnDefinitions_.push_back(column ? scope_.columns[static_cast<std::size_t>(item.expr->slot)].column
                                                : nullptr);
            continue;
        }
        // A * item adds every source column, or with t.* only those whose qualifier matches t,
        // compared without case; a t.* that matches nothing is an error.
        bool any = false;
        for (std::size_t i = 0; i < scope_.columns.size(); ++i) {
            const ScopeColumn &c = scope_.columns[i];
            if (!item.starQualifier.empty() && !equalsIgnoreCase(c.qualifier, item.starQualifier))
                continue;
            outputs_.push_back({nullptr, static_cast<int>(i)});
            columnNames_.push_back(c.name);
            columnDefinitions_.push_back(c.column);
            any = true;
        }
        if (!any && !item.starQualifier.empty())
            throw Error("unknown table " + item.starQualifier + " in " + item.starQualifier + ".*");
    }
}

void SelectPlan::planOrder(std::vector<ParameterTarget> *targets)
{
    for (OrderItem &item : statement_.orderBy) {
        OrderKey key;
        key.descending = item.descending;
        Expr &expr = *item.expr;
        // A whole-number literal is a 1-based position in the select list: ORDER BY 2 sorts by
        // output column 1.
        if (expr.kind == Expr::Kind::Literal && std::holds_alternative<std::int64_t>(expr.literal)) {
            const auto position = std::get<std::int64_t>(expr.literal);
            if (position < 1 || position > static_cast<std::int64_t>(columnNames_.size()))
                throw Error("ORDER BY position " + std::to_string(position) + " is not in the select list");
            key.outputColumn = static_cast<int>(position - 1);
        } else {
            try {
                // A bound key is evaluated against the source row before projection, so it may
                // name a column that is not selected.
                bindExpression(expr, {&database_, scope_, targets, &aggregates_});
                key.expr = &expr;
            } catch (const Error &) {
                // An alias of the select list may be sorted by, too.
                if (expr.kind != Expr::Kind::Column || !expr.qualifier.empty())
                    throw;
                // Only an unqualified name whose binding failed falls back to a select-list name;
                // if none matches, the binding's own error is rethrown.
                const auto found = std::find_if(columnNames_.begin(), columnNames_.end(),
                                                [&](const std::string &n) { return equalsIgnoreCase(n, expr.name); });
                if (found == columnNames_.end())
                    throw;
                key.outputColumn = static_cast<int>(found - columnNames_.begin());
            }
        }
        order_.push_back(key);
    }
}

// The queries joined by UNION give as many columns as the first, whose names they take. The
// ORDER BY of the whole names a column of the result, by position or by name.
void SelectPlan::planUnion(const Scope *outer, std::vector<ParameterTarget> *targets)
{
    for (UnionPart &part : statement_.unions) {
        if (!part.select->into.empty())
            throw Error("INTO belongs to the first query of a UNION");
        // Each further query gets a full plan of its own, sharing the outer scope and the targets
        // list; only the number of columns is checked against the first query, not their types.
        auto plan = std::make_unique<SelectPlan>(database_, *part.select, outer, targets);
        if (plan->columnNames().size() != columnNames_.size())
            throw Error("the queries of a UNION give different numbers of columns (" + std::to_string(columnNames_.size())
                        + " and " + std::to_string(plan->columnNames().size()) + ")");
        unions_.push_back({part.all, std::move(plan)});
    }
    for (const OrderItem &item : statement_.orderBy) {
        const Expr &expr = *item.expr;
        OrderKey key;
        key.descending = item.descending;
        if (expr.kind == Expr::Kind::Literal && std::holds_alternative<std::int64_t>(expr.literal)) {
            const auto position = std::get<std::int64_t>(expr.literal);
            if (position < 1 || position > static_cast<std::int64_t>(columnNames_.size()))
                throw Error("ORDER BY position " + std::to_string(position) + " is not in the select list");
            key.outputColumn = static_cast<int>(position - 1);
        } else if (expr.kind == Expr::Kind::Column) {
            const auto found = std::find_if(columnNames_.begin(), columnNames_.end(),
                                            [&](const std::string &n) { return equalsIgnoreCase(n, expr.name); });
            if (found == columnNames_.end())
                throw Error("ORDER BY " + expr.name + ": a UNION is ordered by the columns of its first query");
            key.outputColumn = static_cast<int>(found - columnNames_.begin());
        } else {
            throw Error("a UNION is ordered by the names or positions of its columns, not by expressions");
        }
        unionOrder_.push_back(key);
    }
}

/// One run of a plan: reads the source, filters, groups, projects, sorts and limits.
class SelectRun : public ResultSet {
public:
    // The source is opened when the run is made, with this run's parameters and outer frame.
    SelectRun(const SelectPlan &plan, const std::vector<Value> *parameters, const Frame *outer)
        : plan_(plan), source_(plan.source_->open(parameters, outer))
    {
        frame_.parameters = parameters;
        frame_.outer = outer;
        const SelectStatement &s = plan.statement_;
        // TOP n without PERCENT is rounded up and floored at zero: TOP 2.5 keeps 3 rows, TOP -1
        // none.
        if (s.top && !s.topPercent)
            limit_ = static_cast<std::size_t>(std::max(0.0, std::ceil(*s.top)));
        // Rows are passed on one at a time only when no grouping, ordering or percentage needs the
        // whole result first.
        streaming_ = !plan.grouped_ && plan.order_.empty() && !s.topPercent;
    }

    const std::vector<std::string> &columnNames() const override { return plan_.columnNames_; }
    // Valid after next returns true; when the row is the source's own row, only until the next
    // call to next.
    const std::vector<Value> &values() const override { return *currentRow_; }

    bool next() override
    {
        // Sorted, grouped and percentage results are computed whole on the first call.
        if (!streaming_ && !materialised_)
            materialise();
        // For streamed rows limit_ is the TOP count; after materialising it is SIZE_MAX, since TOP
        // has already cut rows_.
        if (produced_ >= limit_)
            return false;
        const bool found = streaming_ ? nextStreamed() : nextMaterialised();
        produced_ += found;
        return found;
    }

private:
    // One result row together with its ORDER BY keys, evaluated while that row's frame was
    // current.
    struct Produced {
        std::vector<Value> output;
        std::vector<Value> keys;
    };

    bool nextStreamed()
    {
        while (source_->next()) {
            frame_.row = &source_->row();
            if (!passes(plan_.statement_.where.get(), frame_))
                continue;
            // SELECT * hands the source row on as it is: nothing is copied per row.
            if (plan_.identity_) {
                currentRow_ = frame_.row;
            } else {
                project(current_);
                currentRow_ = &current_;
            }
            // DISTINCT drops a row that RowsLess finds equal to one already returned, so seen_
            // grows with each distinct row.
            if (plan_.statement_.distinct && !seen_.insert(*currentRow_).second)
                continue;
            return true;
        }
        return false;
    }

    bool nextMaterialised()
    {
        if (position_ >= rows_.size())
            return false;
        // The row is moved out, since each materialised row is returned only once.
        current_ = std::move(rows_[position_++].output);
        currentRow_ = &current_;
        return true;
    }

    void project(std::vector<Value> &out) const
    {
        out.resize(plan_.outputs_.size());
        for (std::size_t i = 0; i < plan_.outputs_.size(); ++i) {
            const auto &o = plan_.outputs_[i];
            out[i] = o.expr ? evaluate(*o.expr, frame_) : (*frame_.row)[static_cast<std::size_t>(o.slot)];
        }
    }

    void addProduced()
    {
        Produced p;
        project(p.output);
        // Repeats are dropped before their keys are evaluated, keeping the first of them.
        if (plan_.statement_.distinct && !seen_.insert(p.output).second)
            return;
        // Keys are computed now, while frame_ points at this row or group, since later rows
        // overwrite it.
        for (const auto &key : plan_.order_)
            p.keys.push_back(key.expr ? evaluate(*key.expr, frame_) : p.output[static_cast<std::size_t>(key.outputColumn)]);
        rows_.push_back(std::move(p));
    }

    void materialise()
    {
        materialised_ = true;
        if (plan_.grouped_)
            materialiseGroups();
        else
            materialiseRows();
        sortRows();
        const SelectStatement &s = plan_.statement_;
        if (!s.top)
            return;
        std::size_t count = limit_;
        if (s.topPercent) {
            // TOP n PERCENT is clamped to 0..100 and rounded up: 25 percent of 10 rows keeps
            // ceil(2.5) = 3.
            const double share = std::clamp(*s.top, 0.0, 100.0) / 100.0;
            count = static_cast<std::size_t>(std::ceil(share * static_cast<double>(rows_.size())));
        }
        // As in Access, TOP keeps the rows that tie with the last one in the sort order.
        while (!plan_.order_.empty() && count > 0 && count < rows_.size() && sameKeys(rows_[count - 1], rows_[count]))
            ++count;
        // With sort keys 10, 9, 9, 8 and TOP 2, the tie loop above grows count to 3 because the
        // two 9s match, so only the row with 8 is dropped here.
        if (count < rows_.size())
            rows_.resize(count);
        // Rows past TOP are already gone, so next must not cut the result again.
        limit_ = SIZE_MAX;
    }

    // Compares only the ORDER BY keys, so rows that differ in other columns still tie.
    static bool sameKeys(const Produced &a, const Produced &b)
    {
        for (std::size_t i = 0; i < a.keys.size(); ++i) {
            if (orderValues(a.keys[i], b.keys[i]) != 0)
                return false;
        }
        return true;
    }

    void materialiseRows()
    {
        while (source_->next()) {
            frame_.row = &source_->row();
            if (passes(plan_.statement_.where.get(), frame_))
                addProduced();
        }
    }

    void materialiseGroups()
    {
        struct Group {
            std::vector<Value> firstRow;
            AggregateStates states;
        };
        // Groups are keyed by their GROUP BY values under RowsLess, so grouped results without
        // ORDER BY come out in key order.
        std::map<std::vector<Value>, Group, RowsLess> groups;
        const SelectStatement &s = plan_.statement_;
        std::vector<Value> key;
        while (source_->next()) {
            frame_.row = &source_->row();
            if (!passes(s.where.get(), frame_))
                continue;
            key.clear();
            for (const auto &k : s.groupBy)
                key.push_back(evaluate(*k, frame_));
            auto found = groups.find(key);
            if (found == groups.end())
                found = groups.emplace(key, Group{source_->row(), AggregateStates(plan_.aggregates_)}).first;
            found->second.states.add(frame_);
        }
        // Aggregates over no rows at all still give one row (Count 0, Sum Null).
        if (groups.empty() && s.groupBy.empty())
            groups.emplace(std::vector<Value>{}, Group{std::vector<Value>(plan_.scope_.columns.size()),
                                                       AggregateStates(plan_.aggregates_)});
        for (auto &[groupKey, group] : groups) {
            const std::vector<Value> results = group.states.results();
            frame_.row = &group.firstRow;
            frame_.aggregates = &results;
            if (passes(s.having.get(), frame_))
                addProduced();
        }
        // results lives only for one loop pass, so frame_.aggregates is cleared to leave no
        // pointer to it.
        frame_.aggregates = nullptr;
    }

    void sortRows()
    {
        if (plan_.order_.empty())
            return;
        const auto &order = plan_.order_;
        // stable_sort keeps source order among rows whose keys all tie; a descending key reverses
        // the comparison.
        std::stable_sort(rows_.begin(), rows_.end(), [&](const Produced &a, const Produced &b) {
            for (std::size_t i = 0; i < order.size(); ++i) {
                const int c = orderValues(a.keys[i], b.keys[i]);
                if (c)
                    return order[i].descending ? c > 0 : c < 0;
            }
            return false;
        });
    }

    const SelectPlan &plan_;
    std::unique_ptr<RowStream> source_;
    Frame frame_;
    std::vector<Value> current_;
    const std::vector<Value> *currentRow_ = &current_;
    std::set<std::vector<Value>, RowsLess> seen_;
    std::vector<Produced> rows_;
    std::size_t position_ = 0;
    // produced_ counts rows returned so far and is checked against limit_.
    std::size_t produced_ = 0;
    std::size_t limit_ = SIZE_MAX;
    bool streaming_ = true;
    bool materialised_ = false;
};

/// One run of a UNION: the queries' rows one after the other, each UNION without ALL keeping
/// one of equal rows among all before it (text compared without case, as DISTINCT does), then
/// sorted as the whole.
class UnionRun : public ResultSet {
public:
    UnionRun(const SelectPlan &plan, const std::vector<Value> *parameters, const Frame *outer)
        : plan_(plan), parameters_(parameters), outer_(outer)
    {
    }

    const std::vector<std::string> &columnNames() const override { return plan_.columnNames_; }
    // position_ is one past the current row, so this is valid only after next returned true.
    const std::vector<Value> &values() const override { return rows_[position_ - 1]; }

    bool next() override
    {
        if (!materialised_)
            materialise();
        return ++position_ <= rows_.size();
    }

private:
    void materialise()
    {
        materialised_ = true;
        // The first query runs as a SelectRun made directly from this plan, since calling open on
        // this plan would start another UnionRun.
        SelectRun first(plan_, parameters_, outer_);
        append(first);
        for (const auto &step : plan_.unions_) {
            append(*step.plan->open(parameters_, outer_));
            // Repeats are removed across all rows gathered so far: in A UNION ALL B UNION C,
            // repeats within A and B stay until C's step removes them from all three.
            if (!step.all)
                removeRepeats();
        }
        const auto &order = plan_.unionOrder_;
        // Without an ORDER BY on the union the comparator never orders, so rows stay in the order
        // gathered.
        std::stable_sort(rows_.begin(), rows_.end(), [&](const std::vector<Value> &a, const std::vector<Value> &b) {
            for (const auto &key : order) {
                const auto column = static_cast<std::size_t>(key.outputColumn);
                if (const int c = orderValues(a[column], b[column]))
                    return key.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }

    void append(ResultSet &rows)
    {
        while (rows.next())
            rows_.push_back(rows.values());
    }

    void removeRepeats()
    {
        std::set<std::vector<Value>, RowsLess> seen;
        std::vector<std::vector<Value>> kept;
        for (auto &row : rows_) {
            // The first of equal rows stays, so earlier queries' rows are kept over later ones.
            if (seen.insert(row).second)
                kept.push_back(std::move(row));
        }
        rows_ = std::move(kept);
    }

    const SelectPlan &plan_;
    const std::vector<Value> *parameters_;
    const Frame *outer_;
    std::vector<std::vector<Value>> rows_;
    std::size_t position_ = 0;
    bool materialised_ = false;
};

std::unique_ptr<ResultSet> SelectPlan::open(const std::vector<Value> *parameters, const Frame *outer) const
{
    // open is const and builds new run state on each call, so one plan serves many runs.
    if (!unions_.empty())
        return std::make_unique<UnionRun>(*this, parameters, outer);
    return std::make_unique<SelectRun>(*this, parameters, outer);
}

} // namespace accessdb::sql
