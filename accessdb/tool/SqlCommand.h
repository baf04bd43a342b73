// accessdb sql: run Access SQL against a database file.
#pragma once

#include "Command.h"

namespace accessdb::tool {

/// accessdb sql FILE [--format csv|json] "statement" ... | -f script.sql
/// Runs the statements in order; each SELECT prints its rows (CSV with a header line, or JSON
/// as export writes it). Statements that change the database (DDL, INSERT, UPDATE, DELETE) are
/// committed one by one as they succeed. Stops at the first failing statement, printing its
/// message, with exit code 1; what that statement changed is rolled back, the statements before
/// it stay.
int runSql(const Arguments &args, std::ostream &out, std::ostream &err);

} // namespace accessdb::tool
