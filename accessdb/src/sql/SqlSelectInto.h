// SELECT ... INTO: the design of the table a query's result is stored in.
#pragma once

#include <accessdb/Column.h>
#include <accessdb/Writer.h>

#include <string>
#include <vector>

namespace accessdb::sql {

/// The new table's design: a column that is a table's column keeps that column's type (Text at
/// its full length, an AutoNumber as a plain Long); a computed column takes the type its values
/// share: Yes/No, Long (Decimal(28,0) beyond it), Single, Double, Decimal of the largest scale
/// found, Date/Time, Text (Memo beyond 255 characters), Long Binary, Replication ID; values of
/// mixed kinds make Text, and a column of Nulls only makes Text.
TableSpec designForResult(const std::string &table, const std::vector<std::string> &names,
                          const std::vector<const Column *> &definitions, const std::vector<std::vector<Value>> &rows);

} // namespace accessdb::sql
