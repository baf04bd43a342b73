// Checking a value against its column and producing its stored bytes.
#pragma once

#include <accessdb/Format.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <vector>

namespace accessdb {

/// A column value ready to be placed in a row.
struct FieldBytes {
    bool present = false;            ///< the null-mask bit (for Yes/No: the value itself)
    std::vector<std::uint8_t> bytes; ///< stored form; for long values the whole value
};

/// The stored form of a value in a column. Integers, floating-point numbers and exact decimals
/// are accepted wherever the column can hold them exactly (within its range); text only in Text
/// and Memo columns, bytes only in Binary and OLE Object columns. Throws accessdb::Error naming
/// the table and column for a value of the wrong kind, out of range, too long, or a null in a
/// column that requires a value.
FieldBytes convertValue(const Format &format, const TableDef &table, const Column &column, const Value &value);

/// The 128-bit magnitude and sign of an exact decimal text scaled to `scale` fraction digits,
/// rounding half away from zero; false when the text is not a number or needs more than
/// `precision` digits.
bool scaleDecimal(const std::string &text, unsigned scale, unsigned precision, bool &negative,
                  std::uint32_t (&words)[4]);

} // namespace accessdb
