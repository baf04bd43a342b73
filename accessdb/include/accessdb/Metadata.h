// Catalog information as result sets, in the shapes database component layers report.
#pragma once

#include <accessdb/SqlResult.h>

#include <memory>
#include <string_view>

namespace accessdb {

class Database;

/// The catalog answer of a kind, every row starting with TABLE_CATALOG, TABLE_SCHEMA (both
/// Null: Access has neither) and TABLE_NAME, tables in catalog order:
///   "Tables":        TABLE_TYPE ("TABLE" for user tables, "VIEW" for saved queries)
///   "Columns":       COLUMN_NAME, POSITION (1-based), DATA_TYPE (VARCHAR, LONGCHAR, INTEGER,
///                    SMALLINT, BYTE, REAL, DOUBLE, CURRENCY, DECIMAL, DATETIME, BIT,
///                    LONGBINARY, BINARY, GUID, COUNTER...), DATA_LENGTH (characters for text,
///                    bytes otherwise), DATA_PRECISION, DATA_SCALE, NULLABLE (1 or 0),
///                    DEFAULT_VALUE (the column's default value expression, or Null)
///   "Indexes":       INDEX_CATALOG, INDEX_SCHEMA, INDEX_NAME, UNIQUE (Yes/No)
///   "IndexColumns":  INDEX_CATALOG, INDEX_SCHEMA, INDEX_NAME, COLUMN_NAME, COLUMN_POSITION,
///                    SORT_ORDER ("A" or "D")
///   "SpecialColumns": COLUMN_NAME, COLUMN_POSITION: the primary key's columns in key order
/// A non-empty table restricts the answer to that table (case-insensitive). Throws
/// accessdb::Error for an unknown kind or table.
std::unique_ptr<ResultSet> metadata(const Database &database, std::string_view kind, std::string_view table = {});

} // namespace accessdb
