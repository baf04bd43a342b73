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

/// Runs the statements in order and stops at the first failure, which the outcome describes.
/// onQuery, when given, receives the rows of every SELECT (with the statement's index).
ScriptOutcome runSqlScript(SqlTarget target, std::string_view script,
                           const std::function<void(std::size_t, ResultSet &)> &onQuery = {});

} // namespace accessdb
