// Conversion of one column's stored bytes into a typed value.
#pragma once

#include <accessdb/Column.h>
#include <accessdb/PageFile.h>
#include <accessdb/Value.h>

namespace accessdb {

/// The value of a non-null column from its bytes in the row (for Memo and OLE Object: the
/// long-value field, followed through the pages). Yes/No is not decoded here: it lives in the
/// null mask. A column of an unknown type yields its raw bytes. Throws accessdb::Error when the
/// bytes are too short for the type.
Value decodeField(PageFile &pages, const Column &column, ByteView bytes);

/// The value of bytes stored in place, without long values (e.g. a property value). Throws
/// accessdb::Error for Memo and OLE Object, whose bytes live elsewhere.
Value decodeStoredValue(const Format &format, const Column &column, ByteView bytes);

/// The stored size of a fixed-length column type; 0 for variable-length types and Yes/No (which
/// lives in the null mask).
std::uint16_t fixedColumnSize(ColumnType type);

/// The decimal text of a 128-bit magnitude given as four 32-bit words, most significant first,
/// with the decimal point placed scale digits from the right.
std::string decimalText(const std::uint32_t (&words)[4], unsigned scale, bool negative);

} // namespace accessdb
