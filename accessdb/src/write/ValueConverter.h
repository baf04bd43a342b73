// Checking a value against its column and producing its stored bytes.
#pragma once

#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <vector>

namespace accessdb {

/// Whether the value sets the column's bit in the row's null mask: false for null, and for a
/// Yes/No column the value itself (Yes/No columns store nothing else). Throws accessdb::Error
/// naming the table and column for a null in a column that requires a value, or a Yes/No column
/// given something other than a Boolean, an integer or null.
bool isPresent(const TableDef &table, const Column &column, const Value &value);

/// Appends the stored form of a value that isPresent() (not of a Yes/No column): for long values
/// the whole value. Integers, floating-point numbers and exact decimals are accepted wherever the
/// column can hold them exactly (within its range); text only in Text and Memo columns, bytes
/// only in Binary and OLE Object columns. Throws accessdb::Error naming the table and column for
/// a value of the wrong kind, out of range or too long (out may then hold part of it).
void appendStoredBytes(const TableDef &table, const Column &column, const Value &value, std::vector<std::uint8_t> &out);

/// The largest stored form of a fixed-size value: a Decimal's sign byte and four words.
inline constexpr std::size_t maxFixedStoredSize = 17;

/// The size of the stored form of every value of a fixed-size type (Byte, Integer, Long,
/// BigInt, Single, Double, Currency, Date/Time, Replication ID, Decimal); 0 for other types.
std::size_t fixedStoredSize(ColumnType type);

/// Writes the stored form of a value that isPresent() into `to`, which has room for
/// fixedStoredSize(column.type()) bytes; the column's type must have a fixed size. Throws as
/// appendStoredBytes does.
void storeFixedBytes(const TableDef &table, const Column &column, const Value &value, std::uint8_t *to);

/// The 128-bit magnitude and sign of an exact decimal text scaled to `scale` fraction digits,
/// rounding half away from zero; false when the text is not a number or needs more than
/// `precision` digits.
bool scaleDecimal(const std::string &text, unsigned scale, unsigned precision, bool &negative,
                  std::uint32_t (&words)[4]);

} // namespace accessdb
