// Running scripts of several Access SQL statements.
#pragma once

#include <accessdb/Statement.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

/// The statements of a script: split at ";" outside quotes, brackets and comments, trimmed,
/// empty ones (and ones holding only comments) left out.
std::vector<std::string> splitSqlScript(std::string_view script);

/// How a script run ended.
struct ScriptOutcome {
    std::size_t statementsRun = 0;  ///< statements that succeeded
    std::int64_t rowsAffected = 0;  ///< summed over the statements that change rows
    bool failed = false;
    std::size_t failedStatement = 0; ///< 0-based index of the failing statement
    std::string error;               ///< its message
};

/// True when running the statement may change the database: false for SELECT, and for text
/// that is no statement at all (it fails the same way whatever it runs against).
bool changesDatabase(std::string_view statement);

/// Runs the statements in order and stops at the first failure, which the outcome describes.
/// A target with a writer and no database reads, for each statement, the database as the writer
/// has it then, so a script can query and copy from the tables it creates and fills.
/// onQuery, when given, receives the rows of every SELECT (with the statement's index);
/// onChanged, when given, is called after every other statement that succeeds.
ScriptOutcome runSqlScript(SqlTarget target, std::string_view script,
                           const std::function<void(std::size_t, ResultSet &)> &onQuery = {},
                           const std::function<void(std::size_t)> &onChanged = {});

} // namespace accessdb
