/*
 * Turns a parsed FROM clause into a tree of SourcePlan objects, and each time a plan is opened,
 * into a tree of RowStream objects that yield combined rows. planSource plans each reference
 * through planReference and chains comma-separated references into inner JoinPlans with no ON
 * expression. It then fills the scope from the finished plan and only afterwards binds every
 * collected ON expression, so each one sees the columns of all tables. Opening a JoinPlan reads
 * its right side fully into memory while its left side streams. The table, keyed and join streams
 * call checkInterrupted as they read.
 */
#include "SqlSource.h"

#include "SqlBinder.h"
#include "SqlIndexLookup.h"
#include "SqlInterrupt.h"
#include "SqlKeyLookup.h"

#include <accessdb/Error.h>

namespace accessdb::sql {

namespace {

// Reads every row of a table in cursor order, checking for interruption before each step.
class TableStream : public RowStream {
public:
    explicit TableStream(Cursor cursor) : cursor_(std::move(cursor)) {}
    bool next() override
    {
        checkInterrupted();
        return cursor_.next();
    }
    const std::vector<Value> &row() const override { return cursor_.values(); }

private:
    Cursor cursor_;
};

// The rows an index look-up found, read one by one from their pages.
class KeyedStream : public RowStream {
public:
    // Keeps the row ids in the order the look-up gave them; the fetcher reads each row through the
    // database's pages using the table's definition.
    KeyedStream(std::vector<RowId> rows, const Database &database, std::shared_ptr<const TableDef> table)
        : rows_(std::move(rows)), fetcher_(database.pages(), std::move(table))
    {
    }
    bool next() override
    {
        while (position_ < rows_.size()) {
            checkInterrupted();
            // position_ moves past an id before its fetch result is known, so an id whose fetch
            // returns false is skipped and never retried, and the stream can yield fewer rows than
            // rows_ holds.
            if (fetcher_.fetch(rows_[position_++], row_))
                return true;
        }
        return false;
    }
    const std::vector<Value> &row() const override { return row_; }

private:
    std::vector<RowId> rows_;
    std::size_t position_ = 0;
    RowFetcher fetcher_;
    std::vector<Value> row_;
};

// Plans a read of one stored table. Columns are qualified by the alias when one is given and by
// the table name otherwise, so "FROM Orders AS o" exposes o.Id and not Orders.Id.
class TablePlan : public SourcePlan {
public:
    TablePlan(const Database &database, const TableRef &ref)
        : database_(database), table_(database.tableDef(ref.name)), qualifier_(ref.alias.empty() ? ref.name : ref.alias)
    {
    }
    void addColumns(Scope &scope) const override
    {
        for (const Column &column : table_->columns)
            scope.columns.push_back({qualifier_, column.name, &column, table_->name});
    }
    std::size_t width() const override { return table_->columns.size(); }
    // chooseKeyLookup may leave lookup_ empty, and then every open scans the whole table.
    void useKeyLookup(const Expr *where) override { lookup_ = chooseKeyLookup(*table_, where); }

    std::unique_ptr<RowStream> open(const std::vector<Value> *parameters, const Frame *outer) const override
    {
        // The look-up runs again on each open because its key is evaluated against the parameters
        // and outer frame passed to that open; a null result falls back to the full scan below.
        if (lookup_) {
            if (auto found = lookUp(parameters, outer))
                return found;
        }
        return std::make_unique<TableStream>(Cursor(database_.pages(), table_));
    }

private:
    // The rows the index finds, or null when the key cannot be encoded exactly and the table is read.
    std::unique_ptr<RowStream> lookUp(const std::vector<Value> *parameters, const Frame *outer) const
    {
        // Key expressions are evaluated in a frame that carries only the parameters and the outer
        // query's frame.
        Frame frame;
        frame.parameters = parameters;
        frame.outer = outer;
        auto rows = findKeyRows(database_, *table_, *lookup_, frame);
        if (!rows)
            return nullptr;
        return std::make_unique<KeyedStream>(std::move(*rows), database_, table_);
    }

    const Database &database_;
    std::shared_ptr<const TableDef> table_;
    std::string qualifier_;
    std::optional<KeyLookup> lookup_;
};

// Streams the rows of a subquery in FROM through its own ResultSet, with no interruption check of
// its own.
class DerivedStream : public RowStream {
public:
    explicit DerivedStream(std::unique_ptr<ResultSet> rows) : rows_(std::move(rows)) {}
    bool next() override { return rows_->next(); }
    const std::vector<Value> &row() const override { return rows_->values(); }

private:
    std::unique_ptr<ResultSet> rows_;
};

class DerivedPlan : public SourcePlan {
public:
    // The subquery is planned once here and shares the outer statement's parameter targets.
    DerivedPlan(const Database &database, TableRef &ref, std::vector<ParameterTarget> *targets)
        : plan_(database, *ref.derived, nullptr, targets), alias_(ref.alias)
    {
    }
    void addColumns(Scope &scope) const override
    {
        const auto &names = plan_.columnNames();
        // Each column takes the alias both as its qualifier and as its table name;
        // columnDefinitions is indexed in step with columnNames.
        for (std::size_t i = 0; i < names.size(); ++i)
            scope.columns.push_back({alias_, names[i], plan_.columnDefinitions()[i], alias_});
    }
    std::size_t width() const override { return plan_.columnNames().size(); }
    std::unique_ptr<RowStream> open(const std::vector<Value> *parameters, const Frame *outer) const override
    {
        return std::make_unique<DerivedStream>(plan_.open(parameters, outer));
    }

private:
    SelectPlan plan_;
    std::string alias_;
};

// Joins by nested loops over the right side, which is read once and kept: joins in this
// program's statements are between small tables, and the left side still streams.
class JoinStream : public RowStream {
public:
    // matched_ starts with one false flag per right row and records which right rows any left row
    // matched, for the unmatched tail of a right join.
    JoinStream(std::unique_ptr<RowStream> left, std::vector<std::vector<Value>> right, std::size_t leftWidth,
               std::size_t rightWidth, TableRef::JoinType type, const Expr *on, const std::vector<Value> *parameters,
               const Frame *outer)
        : left_(std::move(left)), right_(std::move(right)), leftWidth_(leftWidth), rightWidth_(rightWidth),
          type_(type), on_(on), matched_(right_.size(), false)
    {
        // frame_.row points at row_, so the ON expression that passes evaluates reads whatever
        // combined row fill wrote last.
        frame_.parameters = parameters;
        frame_.outer = outer;
        frame_.row = &row_;
    }

    bool next() override
    {
        for (;;) {
            // Each call resumes where the last one stopped. It first tries the remaining right
            // rows for the current left row. For a left join it then yields one null-padded row if
            // nothing matched. After that it moves to the next left row. Example: left rows A and
            // B, right rows X and Y, only A with Y matching. A left join yields A+Y, then B+nulls.
            // A right join yields A+Y, then nulls+X. An inner join yields A+Y only.
            if (!leftDone_ && haveLeft_ && nextMatch())
                return true;
            if (!leftDone_ && haveLeft_ && type_ == TableRef::JoinType::Left && !leftMatched_) {
                leftMatched_ = true;
                fill(&left_->row(), nullptr);
                return true;
            }
            if (!leftDone_) {
                haveLeft_ = left_->next();
                leftDone_ = !haveLeft_;
                rightPos_ = 0;
                leftMatched_ = false;
                continue;
            }
            // After the left side: a right join adds the right rows nothing matched.
            while (type_ == TableRef::JoinType::Right && unmatchedPos_ < right_.size()) {
                // Reached only after the left side is exhausted. unmatchedPos_ survives across
                // calls, so each unmatched right row is emitted exactly once, with its left
                // columns null.
                const std::size_t i = unmatchedPos_++;
                if (!matched_[i]) {
                    fill(nullptr, &right_[i]);
                    return true;
                }
            }
            return false;
        }
    }
    const std::vector<Value> &row() const override { return row_; }

private:
    bool nextMatch()
    {
        while (rightPos_ < right_.size()) {
            checkInterrupted();
            // rightPos_ advances before the test, so the next call resumes after the row that just
            // matched.
            const std::size_t i = rightPos_++;
            fill(&left_->row(), &right_[i]);
            if (passes(on_, frame_)) {
                leftMatched_ = true;
                matched_[i] = true;
                return true;
            }
        }
        return false;
    }

    void fill(const std::vector<Value> *left, const std::vector<Value> *right)
    {
        // A missing side is padded with default Values, which are Null, so both outer-join tails
        // produce rows of the full width.
        row_.resize(leftWidth_ + rightWidth_);
        for (std::size_t i = 0; i < leftWidth_; ++i)
            row_[i] = left ? (*left)[i] : Value();
        for (std::size_t i = 0; i < rightWidth_; ++i)
            row_[leftWidth_ + i] = right ? (*right)[i] : Value();
    }

    std::unique_ptr<RowStream> left_;
    std::vector<std::vector<Value>> right_;
    std::size_t leftWidth_, rightWidth_;
    TableRef::JoinType type_;
    const Expr *on_;
    std::vector<bool> matched_;
    std::vector<Value> row_;
    Frame frame_;
    bool haveLeft_ = false, leftDone_ = false, leftMatched_ = false;
    std::size_t rightPos_ = 0, unmatchedPos_ = 0;
};

// Lists the left columns before the right ones, the same order in which fill lays out the row.
class JoinPlan : public SourcePlan {
public:
    JoinPlan(std::unique_ptr<SourcePlan> left, std::unique_ptr<SourcePlan> right, TableRef::JoinType type, Expr *on)
        : left_(std::move(left)), right_(std::move(right)), type_(type), on_(on)
    {
    }
    void addColumns(Scope &scope) const override
    {
        left_->addColumns(scope);
        right_->addColumns(scope);
    }
    std::size_t width() const override { return left_->width() + right_->width(); }
    std::unique_ptr<RowStream> open(const std::vector<Value> *parameters, const Frame *outer) const override
    {
        // The right side is opened and drained before the left is opened, on every open of the
        // join, so it is re-read with the current parameters and outer frame.
        std::vector<std::vector<Value>> right;
        auto rows = right_->open(parameters, outer);
        while (rows->next())
            right.push_back(rows->row());
        return std::make_unique<JoinStream>(left_->open(parameters, outer), std::move(right), left_->width(),
                                            right_->width(), type_, on_, parameters, outer);
    }

private:
    std::unique_ptr<SourcePlan> left_;
    std::unique_ptr<SourcePlan> right_;
    TableRef::JoinType type_;
    Expr *on_;
};

// A SELECT without FROM yields one empty row.
class SingleRowStream : public RowStream {
public:
    // The assignment inside the condition makes the first call return true and mark the stream
    // done, so every later call returns false.
    bool next() override { return !done_ && (done_ = true); }
    const std::vector<Value> &row() const override { return row_; }

private:
    bool done_ = false;
    std::vector<Value> row_;
};

class NoTablePlan : public SourcePlan {
public:
    void addColumns(Scope &) const override {}
    std::size_t width() const override { return 0; }
    std::unique_ptr<RowStream> open(const std::vector<Value> *, const Frame *) const override
    {
        return std::make_unique<SingleRowStream>();
    }
};

// Recurses into join references left before right, so their columns reach the scope in row order.
// Each join's ON expression is appended to conditions for planSource to bind later. A table is
// checked to exist here, so a missing one is reported by name.
std::unique_ptr<SourcePlan> planReference(const Database &database, TableRef &ref, std::vector<Expr *> &conditions,
                                          std::vector<ParameterTarget> *targets)
{
    switch (ref.kind) {
    case TableRef::Kind::Table:
        if (!database.findTable(ref.name))
            throw Error("unknown table " + ref.name);
        return std::make_unique<TablePlan>(database, ref);
    case TableRef::Kind::Derived:
        return std::make_unique<DerivedPlan>(database, ref, targets);
    case TableRef::Kind::Join:
        break;
    }
    auto left = planReference(database, *ref.left, conditions, targets);
    auto right = planReference(database, *ref.right, conditions, targets);
    conditions.push_back(ref.on.get());
    return std::make_unique<JoinPlan>(std::move(left), std::move(right), ref.joinType, ref.on.get());
}

} // namespace

std::unique_ptr<SourcePlan> planSource(const Database &database, std::vector<std::unique_ptr<TableRef>> &from,
                                       Scope &scope, std::vector<ParameterTarget> *targets)
{
    if (from.empty())
        return std::make_unique<NoTablePlan>();
    std::vector<Expr *> conditions;
    std::unique_ptr<SourcePlan> plan;
    for (auto &ref : from) {
        auto next = planReference(database, *ref, conditions, targets);
        // Comma-separated references fold from the left: "FROM a, b, c" becomes (a join b) join c,
        // as inner joins with no ON expression.
        plan = plan ? std::make_unique<JoinPlan>(std::move(plan), std::move(next), TableRef::JoinType::Inner, nullptr)
                    : std::move(next);
    }
    // Binding waits until addColumns has filled the scope from every reference.
    plan->addColumns(scope);
    for (Expr *condition : conditions)
        bindExpression(*condition, {&database, scope, targets, nullptr});
    return plan;
}

} // namespace accessdb::sql
