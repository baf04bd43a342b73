// Parsing Access SQL (ANSI-89 mode) into a syntax tree.
#pragma once

#include "SqlAst.h"

#include <string_view>

namespace accessdb::sql {

/// Parses one statement (a trailing ";" is allowed). Throws accessdb::Error "syntax error at
/// position N: ..." naming the 1-based byte position of the offending token. Statements that are
/// not Access SQL, such as TRUNCATE TABLE, are syntax errors.
ParsedStatement parseStatement(std::string_view text);

} // namespace accessdb::sql
