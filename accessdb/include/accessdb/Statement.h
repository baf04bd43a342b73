// Access SQL statements: parsed and planned once, run many times with new parameter values.
#pragma once

#include <accessdb/Interrupter.h>
#include <accessdb/SqlResult.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace accessdb {

class Database;
class Writer;

/// What statements run against: a database to read (SELECT, the source of INSERT ... SELECT)
/// and a writer for changes (DDL, INSERT, UPDATE, DELETE). Either may be missing; a statement that needs the
/// missing one fails with a clear error when it is prepared. With an interrupter, another thread
/// can stop the statement's calls under way (see Interrupter).
struct SqlTarget {
    const Database *database = nullptr;
    Writer *writer = nullptr;
    const Interrupter *interrupter = nullptr;
};

/// One Access SQL statement (ANSI-89 mode): SELECT with DISTINCT, TOP n [PERCENT], joins,
/// derived tables, WHERE, GROUP BY, HAVING, ORDER BY, subqueries, UNION [ALL]; TRANSFORM ...
/// PIVOT crosstabs (queries); SELECT ... INTO, CREATE TABLE, CREATE INDEX, DROP TABLE, DROP
/// INDEX, ALTER TABLE ADD COLUMN; INSERT, UPDATE, DELETE (the others). accessdb/README.md lists
/// the functions and forms.
///
/// Numeric literals, and Decimal values bound, keep their exact decimal value until they meet a
/// column: Currency and Decimal columns take every digit, Double the nearest double.
///
/// Parameters are written ":name" or "?"; a name used twice is one parameter. Unbound
/// parameters are Null. A parameter compared with a column, assigned to one or inserted into
/// one converts text bound with bindText to that column's type (dates in ISO, m/d/y and d-mon-y
/// forms with time and AM/PM, numbers, Booleans) and fails naming the column when it cannot.
///
/// A query whose WHERE sets every column of an index's key equal to a literal or a parameter
/// finds its rows through that index instead of reading the table.
///
/// Result sets read the statement's plan and parameters: keep the statement alive while reading
/// them, and do not bind new values in between.
class Statement {
public:
    /// Parses and plans the statement. Throws accessdb::Error for a syntax error (naming the
    /// position), an unknown table, column, index or function (naming it), or a target that
    /// cannot run the statement.
    Statement(SqlTarget target, std::string_view sql);
    ~Statement();
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;

    /// True for SELECT (not SELECT ... INTO) and TRANSFORM.
    bool isQuery() const;
    std::size_t parameterCount() const;
    /// The parameter's name without ":"; empty for "?".
    const std::string &parameterName(std::size_t index) const;

    void bind(std::size_t index, Value value);
    void bind(std::string_view name, Value value);
    /// Binds text, converted at once to the type of the parameter's column if it has one.
    void bindText(std::size_t index, std::string_view text);
    void bindText(std::string_view name, std::string_view text);
    /// Sets every parameter back to Null.
    void clearBindings();

    /// Runs a SELECT; rows are produced as they are read. Throws InterruptedError, here or from
    /// the result's next(), when the target's interrupter stops the call.
    std::unique_ptr<ResultSet> query();
    /// Runs any other statement; returns the number of rows it inserted, changed or deleted
    /// (0 for DDL). Nothing of a failing statement remains, nor of one the target's interrupter
    /// stopped (InterruptedError).
    std::int64_t execute();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace accessdb
