// Typed column values to the key bytes of an Access index entry.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace accessdb::index {

// The collation of a text column, as its definition records it.
enum class TextSortOrder {
    GeneralLegacy, // "General" as Jet 4 and Access 2007 write it
    General, // "General" as Access 2010 and later write it
    General97, // "General" as Access 97 (Jet 3) writes it
};

// How a Decimal column's sign is folded into its key. Jet 4 sorted descending negative values
// wrongly and Access 2007 and later fixed it; each file keeps its own rule.
enum class DecimalKeyStyle {
    Legacy, // Jet 4 (.mdb)
    Fixed, // Access 2007 and later (.accdb)
};

// Appends one column value after another to build the key of one index entry. Every value starts
// with a flag byte that puts nulls first in ascending and last in descending columns; the bytes of
// a descending column are complemented so that comparing whole keys byte by byte gives the
// index order. The row pointer that ends a stored entry is not part of the key.
class IndexKeyEncoder {
public:
    void addNull(bool ascending);
    // Yes/No columns have no null entry: a null value is stored as No.
    void addBoolean(bool value, bool ascending);
    void addByte(std::uint8_t value, bool ascending);
    // Integer (2 bytes), Long Integer and AutoNumber (4), Currency in 1/10000 units and
    // large numbers (8).
    void addInteger(std::int64_t value, int byteWidth, bool ascending);
    void addSingle(float value, bool ascending);
    // Double and Date/Time (days since 1899-12-30).
    void addDouble(double value, bool ascending);
    // `magnitude` is the unscaled absolute value, big-endian; the scale is the column's.
    void addDecimal(bool negative, const std::array<std::uint8_t, 16> &magnitude, DecimalKeyStyle style,
                    bool ascending);
    // Throws IndexKeyError when a character has no known sort code; the key is then unchanged.
    void addText(std::u16string_view text, TextSortOrder order, bool ascending);
    void addBinary(std::span<const std::uint8_t> value, bool ascending);
    // `stored` is the GUID as a row stores it (its first three fields little-endian).
    void addGuid(const std::array<std::uint8_t, 16> &stored, bool ascending);

    const std::vector<std::uint8_t> &key() const { return key_; }
    std::vector<std::uint8_t> take() { return std::move(key_); }

private:
    void addStart(bool ascending);
    void addBytes(std::span<const std::uint8_t> bytes, bool complement);
    void addSegmented(std::span<const std::uint8_t> value, bool ascending);

    std::vector<std::uint8_t> key_;
};

} // namespace accessdb::index
