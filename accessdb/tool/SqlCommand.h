// accessdb sql: run Access SQL against a database file.
#pragma once

#include "Command.h"

namespace accessdb::tool {

/// accessdb sql FILE [--format csv|json] "statement" ... | -f script.sql
/// Runs the statements in order; each SELECT prints its rows (CSV with a header line, or JSON
/// as export writes it), other statements print how many rows they changed. Stops at the first
/// failing statement, printing its message, with exit code 1.
int runSql(const Arguments &args, std::ostream &out, std::ostream &err);

} // namespace accessdb::tool
