// Access SQL type names: the names DDL accepts and the names metadata reports.
#pragma once

#include "SqlAst.h"

#include <accessdb/Column.h>
#include <accessdb/Writer.h>

#include <string>
#include <string_view>

namespace accessdb::sql {

/// The column a DDL column definition asks for (type, length, precision, scale, AutoNumber,
/// NOT NULL). Type names follow Jet SQL's ANSI-89 mode: TEXT(n) VARCHAR(n) CHAR(n) ... MEMO
/// LONGTEXT ... COUNTER AUTOINCREMENT ... Throws accessdb::Error naming the column for an unknown
/// type name or sizes out of range.
ColumnSpec columnSpecOf(const ColumnDefinition &definition);

/// The SQL type name of a column as metadata reports it: VARCHAR, LONGCHAR, INTEGER, SMALLINT,
/// BYTE, REAL, DOUBLE, CURRENCY, DECIMAL, DATETIME, BIT, LONGBINARY, BINARY, GUID, COUNTER (and
/// BIGINT for Large Number, DATETIME2 for Date/Time Extended, COMPLEX for attachments and
/// multi-value columns).
std::string_view sqlTypeName(const Column &column);

/// The Access name of a column's type for messages ("Date/Time", "Long Integer"...).
std::string typeDescription(const Column &column);

} // namespace accessdb::sql
