#include <accessdb/Statement.h>

#include "SqlBinder.h"
#include "SqlCrosstab.h"
#include "SqlDdl.h"
#include "SqlInterrupt.h"
#include "SqlKeyLookup.h"
#include "SqlLexer.h"
#include "SqlParser.h"
#include "SqlSelectInto.h"
#include "SqlSelectPlan.h"
#include "SqlTextConversion.h"
#include "SqlTypeNames.h"
#include "SqlValueOps.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Writer.h>

#include <optional>

namespace accessdb {

using namespace sql;

namespace {

bool takesTextAsIs(const Column &column)
{
    return column.type() == ColumnType::Text || column.type() == ColumnType::Memo;
}

bool isExactColumn(const Column &column)
{
    return column.type() == ColumnType::Currency || column.type() == ColumnType::Decimal;
}

// True when a value must change its form before the writer stores it in the column.
bool needsConversion(const Value &value, const Column &column)
{
    if (std::holds_alternative<std::string>(value))
        return !takesTextAsIs(column);
    if (std::holds_alternative<Decimal>(value) && !isExactColumn(column))
        return true;
    const bool number = isNumeric(value) && !std::holds_alternative<bool>(value);
    if (takesTextAsIs(column))
        return number || std::holds_alternative<DateTime>(value);
    return number && column.type() == ColumnType::DateTime;
}

// A value meets the column's type the way Access converts it: text as the driver reads it; an
// exact number (a literal with a fraction, Currency, Decimal) digit for digit in Currency and
// Decimal columns, as the nearest double in Double and Single, rounded half to even in whole
// numbers; numbers and dates into text as their text; a number into a date as a day number.
void convertForColumn(Value &value, const Column &column, const std::string &table)
{
    if (!needsConversion(value, column))
        return;
    if (const auto *text = std::get_if<std::string>(&value))
        value = convertText(*text, column, table);
    else if (takesTextAsIs(column))
        value = toText(value);
    else if (column.type() == ColumnType::DateTime)
        value = DateTime{*toNumber(value)};
    else
        value = convertText(std::get<Decimal>(value).text, column, table);
}

Value toColumn(Value value, const Column &column, const std::string &table)
{
    convertForColumn(value, column, table);
    return value;
}

// The rows of a query, each step watching the statement's interrupter as the query itself did.
class WatchedResultSet : public ResultSet {
public:
    WatchedResultSet(std::unique_ptr<ResultSet> rows, const Interrupter *interrupter)
        : rows_(std::move(rows)), interrupter_(interrupter)
    {
    }
    const std::vector<std::string> &columnNames() const override { return rows_->columnNames(); }
    bool next() override
    {
        const InterruptWatch watch(interrupter_);
        return rows_->next();
    }
    const std::vector<Value> &values() const override { return rows_->values(); }

private:
    std::unique_ptr<ResultSet> rows_;
    const Interrupter *interrupter_;
};

} // namespace

struct Statement::Impl {
    SqlTarget target;
    ParsedStatement parsed;
    std::vector<ParameterTarget> targets;
    std::vector<Value> parameters;
    std::unique_ptr<SelectPlan> select;     // SELECT, and the source of INSERT ... SELECT
    std::unique_ptr<CrosstabPlan> crosstab; // TRANSFORM ... PIVOT
    std::shared_ptr<const TableDef> table;  // INSERT, UPDATE, DELETE: the table written
    std::vector<int> insertColumns;         // INSERT: the table column of each value
    std::vector<Value> valuesRow;           // INSERT ... VALUES: the row, its text's room kept
    // INSERT ... VALUES of parameters only, each once: the row column each parameter is bound
    // straight into (parameters stays empty then); empty otherwise.
    std::vector<std::size_t> rowColumns;
    bool textPending = false; // a value was bound into a row column that converts it when run
    std::vector<std::size_t> setColumns;    // UPDATE: the table column of each assignment

    Writer &writer() const
    {
        if (!target.writer)
            throw Error("the database is open for reading only");
        return *target.writer;
    }
    const Database &database() const
    {
        if (!target.database)
            throw Error("there is no database to read from");
        return *target.database;
    }

    void prepare()
    {
        std::visit([this](auto &s) { plan(s); }, parsed.statement);
        targets.resize(parsed.parameters.size());
        if (rowColumns.empty())
            parameters.assign(parsed.parameters.size(), Value());
    }

    std::size_t parameterCount() const { return parsed.parameters.size(); }
    // Where a parameter's bound value is kept.
    Value &bound(std::size_t index) { return rowColumns.empty() ? parameters[index] : valuesRow[rowColumns[index]]; }

    void plan(SelectStatement &s)
    {
        if (s.crosstab)
            crosstab = std::make_unique<CrosstabPlan>(database(), s, &targets);
        else
            select = std::make_unique<SelectPlan>(database(), s, nullptr, &targets);
        if (!s.into.empty())
            writer();
    }
    bool isQuery() const
    {
        const auto *s = std::get_if<SelectStatement>(&parsed.statement);
        return s && s->into.empty();
    }
    void plan(CreateTableStatement &s)
    {
        writer();
        tableSpecOf(s); // checks types and keys before anything runs
    }
    void plan(DropTableStatement &) { writer(); }
    void plan(CreateIndexStatement &) { writer(); }
    void plan(DropIndexStatement &) { writer(); }
    void plan(AddColumnStatement &s)
    {
        writer();
        columnSpecOf(s.column); // checks the type before anything runs
    }
    void plan(UpdateStatement &s)
    {
        const Scope scope = tableScope(s.table);
        bindCondition(s.where, scope);
        for (Assignment &assignment : s.assignments) {
            const Column *column = table->column(assignment.column);
            if (!column)
                throw Error("unknown column " + assignment.column + " in table " + table->name);
            setColumns.push_back(static_cast<std::size_t>(column - table->columns.data()));
            bindExpression(*assignment.value, {target.database, scope, &targets, nullptr});
            if (assignment.value->kind == Expr::Kind::Parameter)
                noteParameterTarget(*assignment.value, {table->name, column->name, column, table->name}, &targets);
        }
    }
    void plan(DeleteStatement &s) { bindCondition(s.where, tableScope(s.table)); }

    // The columns of the table an UPDATE or DELETE changes, as its WHERE and SET see them.
    Scope tableScope(const std::string &name)
    {
        table = writer().tableDef(name);
        Scope scope;
        for (const Column &column : table->columns)
            scope.columns.push_back({table->name, column.name, &column, table->name});
        return scope;
    }
    void bindCondition(const ExprPtr &where, const Scope &scope)
    {
        if (where)
            bindExpression(*where, {target.database, scope, &targets, nullptr});
    }

    void plan(InsertStatement &s)
    {
        table = writer().tableDef(s.table);
        if (s.columns.empty()) {
            for (std::size_t i = 0; i < table->columns.size(); ++i)
                insertColumns.push_back(static_cast<int>(i));
        }
        for (const std::string &name : s.columns) {
            const Column *column = table->column(name);
            if (!column)
                throw Error("unknown column " + name + " in table " + table->name);
            insertColumns.push_back(static_cast<int>(column - table->columns.data()));
        }
        if (s.select) {
            if (!s.select->into.empty())
                throw Error("INSERT INTO " + table->name + " ... SELECT cannot have INTO of its own");
            select = std::make_unique<SelectPlan>(database(), *s.select, nullptr, &targets);
            if (select->columnNames().size() != insertColumns.size())
                throw Error("INSERT INTO " + table->name + ": " + std::to_string(insertColumns.size())
                            + " columns but the query gives " + std::to_string(select->columnNames().size()));
            return;
        }
        if (s.values.size() != insertColumns.size())
            throw Error("INSERT INTO " + table->name + ": " + std::to_string(insertColumns.size()) + " columns but "
                        + std::to_string(s.values.size()) + " values");
        const Scope none;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            bindExpression(*s.values[i], {target.database, none, &targets, nullptr});
            if (s.values[i]->kind == Expr::Kind::Parameter) {
                const Column &column = table->columns[static_cast<std::size_t>(insertColumns[i])];
                noteParameterTarget(*s.values[i], {table->name, column.name, &column, table->name}, &targets);
            }
        }
        valuesRow.resize(table->columns.size());
        planRowColumns(s);
    }
    // A prepared INSERT runs once per row: when its values are its parameters, each used once,
    // values are bound straight into the row it stores, which nothing copies.
    void planRowColumns(const InsertStatement &s)
    {
        std::vector<std::size_t> columns(parsed.parameters.size(), table->columns.size());
        if (s.values.size() != columns.size())
            return;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            const Expr &value = *s.values[i];
            if (value.kind != Expr::Kind::Parameter)
                return;
            std::size_t &column = columns[static_cast<std::size_t>(value.parameter)];
            if (column != table->columns.size())
                return;
            column = static_cast<std::size_t>(insertColumns[i]);
        }
        rowColumns = std::move(columns);
    }

    // SELECT ... INTO: the new table and its rows come as one.
    std::int64_t run(SelectStatement &s)
    {
        if (s.into.empty())
            throw Error("a SELECT statement returns rows: run it as a query");
        std::vector<std::vector<Value>> found;
        for (auto rows = select->open(&parameters, nullptr); rows->next();)
            found.push_back(rows->values());
        const TableSpec design = designForResult(s.into, select->columnNames(), select->columnDefinitions(), found);
        writer().atomically([&] {
            writer().createTable(design);
            const std::shared_ptr<const TableDef> made = writer().tableDef(s.into);
            for (auto &row : found) {
                checkInterrupted();
                for (std::size_t i = 0; i < row.size(); ++i)
                    convertForColumn(row[i], made->columns[i], made->name);
                writer().insert(made->name, std::move(row));
            }
        });
        return static_cast<std::int64_t>(found.size());
    }
    std::int64_t run(CreateTableStatement &s)
    {
        writer().createTable(tableSpecOf(s));
        return 0;
    }
    std::int64_t run(CreateIndexStatement &s)
    {
        IndexSpec index;
        index.name = s.name;
        for (const KeyColumn &column : s.columns) {
            index.columns.push_back(column.name);
            index.descending.push_back(column.descending);
        }
        index.unique = s.unique || s.primary;
        index.primaryKey = s.primary;
        index.disallowNull = s.disallowNull;
        index.ignoreNulls = s.ignoreNull;
        writer().createIndex(s.table, index);
        return 0;
    }
    std::int64_t run(DropTableStatement &s)
    {
        writer().dropTable(s.table);
        return 0;
    }
    std::int64_t run(DropIndexStatement &s)
    {
        writer().dropIndex(s.table, s.name);
        return 0;
    }
    // The column and its index come as one: a refused index takes the new column with it.
    std::int64_t run(AddColumnStatement &s)
    {
        writer().atomically([&] {
            writer().addColumn(s.table, columnSpecOf(s.column));
            if (s.column.primaryKey || s.column.unique) {
                IndexSpec index;
                index.name = s.column.primaryKey ? "PrimaryKey" : s.column.name;
                index.columns = {s.column.name};
                index.unique = true;
                index.primaryKey = s.column.primaryKey;
                writer().createIndex(s.table, index);
            }
        });
        return 0;
    }

    // Calls visit(id, values) for each row the WHERE clause passes: through an index when the
    // clause fixes the leading columns of a key, else by reading the table. The index is chosen
    // from the table as it is now, since a prepared statement may outlive the one it saw.
    template <typename Visit>
    void forEachMatch(const Expr *where, Frame &frame, Visit &&visit)
    {
        const std::shared_ptr<const TableDef> now = writer().tableDef(table->name);
        if (const auto lookup = chooseKeyLookup(*now, where)) {
            std::vector<Value> key;
            switch (keyValues(*now, *lookup, frame, key)) {
            case KeyOutcome::NoRows:
                return;
            case KeyOutcome::Found:
                for (RowId id : writer().find(table->name, lookup->logical->name, key, lookup->parts.size())) {
                    checkInterrupted();
                    const std::vector<Value> row = writer().read(table->name, id);
                    frame.row = &row;
                    if (passes(where, frame))
                        visit(id, row);
                }
                return;
            case KeyOutcome::Scan:
                break;
            }
        }
        for (Cursor rows = writer().scan(table->name); rows.next();) {
            checkInterrupted();
            frame.row = &rows.values();
            if (passes(where, frame))
                visit(rows.rowId(), rows.values());
        }
    }

    // Every new row is computed from the rows as they were before the statement, and the writer
    // takes all changes at once, so a failing row leaves the table as it was.
    std::int64_t run(UpdateStatement &s)
    {
        std::vector<RowChange> changes;
        Frame frame;
        frame.parameters = &parameters;
        forEachMatch(s.where.get(), frame, [&](RowId id, const std::vector<Value> &old) {
            std::vector<Value> row = old;
            for (std::size_t i = 0; i < setColumns.size(); ++i) {
                const Column &column = table->columns[setColumns[i]];
                row[setColumns[i]] = toColumn(evaluate(*s.assignments[i].value, frame), column, table->name);
            }
            changes.push_back({id, std::move(row)});
        });
        return static_cast<std::int64_t>(writer().update(table->name, std::move(changes)));
    }
    std::int64_t run(DeleteStatement &s)
    {
        std::vector<RowId> doomed;
        Frame frame;
        frame.parameters = &parameters;
        forEachMatch(s.where.get(), frame, [&](RowId id, const std::vector<Value> &) { doomed.push_back(id); });
        return static_cast<std::int64_t>(writer().erase(table->name, std::move(doomed)));
    }
    std::int64_t run(InsertStatement &s)
    {
        if (select) {
            // The query may read the table it fills (through the writer's pages): it is read to
            // the end first, so that it never meets the rows the statement adds.
            std::vector<std::vector<Value>> found;
            for (auto rows = select->open(&parameters, nullptr); rows->next();)
                found.push_back(rows->values());
            // A row refused half way takes the rows before it back out: all or nothing.
            writer().atomically([&] {
                for (auto &row : found) {
                    checkInterrupted();
                    insertRow(std::move(row));
                }
            });
            return static_cast<std::int64_t>(found.size());
        }
        if (!rowColumns.empty()) {
            convertPendingText();
            writer().insert(table->name, valuesRow);
            return 1;
        }
        // Values go straight to their places in a row kept from one run to the next, and bound
        // values are copied into it, not evaluated.
        Frame frame;
        frame.parameters = &parameters;
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            const Expr &value = *s.values[i];
            if (value.kind == Expr::Kind::Parameter)
                placeBound(i, parameters[static_cast<std::size_t>(value.parameter)]);
            else
                place(valuesRow, i, evaluate(value, frame));
        }
        writer().insert(table->name, valuesRow);
        return 1;
    }

    void insertRow(std::vector<Value> values)
    {
        std::vector<Value> row(table->columns.size());
        for (std::size_t i = 0; i < insertColumns.size(); ++i)
            place(row, i, std::move(values[i]));
        writer().insert(table->name, std::move(row));
    }
    // Puts the i-th inserted value into the table column it is meant for.
    void place(std::vector<Value> &row, std::size_t i, Value value) const
    {
        const auto at = static_cast<std::size_t>(insertColumns[i]);
        row[at] = toColumn(std::move(value), table->columns[at], table->name);
    }
    // The same for a bound value, which stays bound: copying text into text reuses its room.
    void placeBound(std::size_t i, const Value &value)
    {
        const auto at = static_cast<std::size_t>(insertColumns[i]);
        valuesRow[at] = value;
        convertForColumn(valuesRow[at], table->columns[at], table->name);
    }

    // A value bound as it is (text, an exact number) converts to its column's type when the row
    // is stored, as a copied value would; it stays converted for the runs after.
    void convertPendingText()
    {
        if (!textPending)
            return;
        for (const int at : insertColumns)
            convertForColumn(valuesRow[static_cast<std::size_t>(at)], table->columns[static_cast<std::size_t>(at)], table->name);
        textPending = false;
    }

    std::size_t indexOf(std::string_view name) const
    {
        for (std::size_t i = 0; i < parsed.parameters.size(); ++i) {
            if (!parsed.parameters[i].name.empty() && equalsIgnoreCase(parsed.parameters[i].name, name))
                return i;
        }
        throw Error("unknown parameter :" + std::string(name));
    }

    void checkIndex(std::size_t index) const
    {
        if (index >= parameterCount()) [[unlikely]]
            noSuchParameter(index);
    }
    [[noreturn]] void noSuchParameter(std::size_t index) const
    {
        throw Error("parameter " + std::to_string(index + 1) + " does not exist (the statement has "
                    + std::to_string(parameterCount()) + ")");
    }
};

Statement::Statement(SqlTarget target, std::string_view sql) : impl_(std::make_unique<Impl>())
{
    impl_->target = target;
    impl_->parsed = parseStatement(sql);
    impl_->prepare();
}

Statement::~Statement() = default;
Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;

bool Statement::isQuery() const
{
    return impl_->isQuery();
}

std::size_t Statement::parameterCount() const
{
    return impl_->parameterCount();
}

const std::string &Statement::parameterName(std::size_t index) const
{
    impl_->checkIndex(index);
    return impl_->parsed.parameters[index].name;
}

void Statement::bind(std::size_t index, Value value)
{
    impl_->checkIndex(index);
    const ParameterTarget &target = impl_->targets[index];
    if (!impl_->rowColumns.empty() && target.column && needsConversion(value, *target.column))
        impl_->textPending = true;
    impl_->bound(index) = std::move(value);
}

void Statement::bind(std::string_view name, Value value)
{
    bind(impl_->indexOf(name), std::move(value));
}

void Statement::bindText(std::size_t index, std::string_view text)
{
    impl_->checkIndex(index);
    const ParameterTarget &target = impl_->targets[index];
    Value &bound = impl_->bound(index);
    if (target.column && !takesTextAsIs(*target.column))
        bound = convertText(text, *target.column, target.table);
    else if (auto *kept = std::get_if<std::string>(&bound)) // rows are bound one after another:
        kept->assign(text);                                  // the last row's text leaves its room
    else
        bound = std::string(text);
}

void Statement::bindText(std::string_view name, std::string_view text)
{
    bindText(impl_->indexOf(name), text);
}

void Statement::clearBindings()
{
    for (std::size_t i = 0; i < impl_->parameterCount(); ++i)
        impl_->bound(i) = Value();
}

std::unique_ptr<ResultSet> Statement::query()
{
    if (!isQuery())
        throw Error("only a SELECT statement returns rows");
    const Interrupter *interrupter = impl_->target.interrupter;
    const InterruptWatch watch(interrupter);
    auto rows = impl_->crosstab ? impl_->crosstab->open(&impl_->parameters)
                                : impl_->select->open(&impl_->parameters, nullptr);
    if (!interrupter)
        return rows;
    return std::make_unique<WatchedResultSet>(std::move(rows), interrupter);
}

std::int64_t Statement::execute()
{
    const InterruptWatch watch(impl_->target.interrupter);
    return std::visit([this](auto &s) { return impl_->run(s); }, impl_->parsed.statement);
}

} // namespace accessdb
