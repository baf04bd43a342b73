// Column definitions of an Access table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace accessdb {

/// Column types by their code in the table definition.
enum class ColumnType : std::uint8_t {
    Boolean = 0x01,          ///< Yes/No (kept in the row's null mask)
    Byte = 0x02,
    Integer = 0x03,          ///< 16 bit
    Long = 0x04,             ///< 32 bit; AutoNumber when the column's autoNumber flag is set
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,              ///< OLE Object (long binary)
    Memo = 0x0C,             ///< Long Text
    Guid = 0x0F,             ///< Replication ID
    Decimal = 0x10,
    Complex = 0x12,          ///< attachment / multi-value: a key into a hidden table
    BigInt = 0x13,           ///< Large Number (Access 2016+)
    ExtendedDateTime = 0x14, ///< Date/Time Extended (Access 2019+)
};

/// The Access name of a column type code ("Long Integer", "Text"...); "Unknown" otherwise.
std::string_view columnTypeName(std::uint8_t typeCode);

/// True when the engine can decode values of the type code.
bool isKnownColumnType(std::uint8_t typeCode);

/// One column of a table definition, with everything the file says about it.
struct Column {
    std::string name;
    std::uint8_t typeCode = 0;     ///< raw code; compare with ColumnType
    std::uint16_t number = 0;      ///< column number: the bit in the null mask, the order of columns
    std::uint16_t varIndex = 0;    ///< slot in the row's variable-length offsets (variable columns)
    std::uint16_t fixedOffset = 0; ///< offset in the row's fixed area (fixed columns)
    std::uint16_t length = 0;      ///< stored length in bytes (Text: 2 bytes a character from Jet 4)
    std::uint8_t precision = 0;    ///< Decimal only
    std::uint8_t scale = 0;        ///< Decimal only
    std::uint8_t flags = 0;        ///< raw column flags
    std::uint8_t extFlags = 0;     ///< raw extended flags (Jet 4 and later)
    std::int32_t complexId = 0;    ///< Complex only: id of the complex column in MSysComplexColumns
    std::uint8_t resultTypeCode = 0; ///< calculated only: type of the stored result (0: as declared)

    ColumnType type() const { return static_cast<ColumnType>(typeCode); }
    bool isFixedLength() const { return flags & 0x01; }
    bool isNullable() const { return flags & 0x02; }
    bool isAutoNumber() const { return flags & 0x04; }       ///< Long AutoNumber
    bool isGuidAutoNumber() const { return flags & 0x40; }   ///< Replication ID AutoNumber
    bool isHyperlink() const { return flags & 0x80; }        ///< Memo shown as a hyperlink
    bool isCompressedUnicode() const { return extFlags & 0x01; }
    bool isCalculated() const { return (extFlags & 0xC0) != 0; }
    bool isLongValue() const { return typeCode == 0x0B || typeCode == 0x0C; }
    bool isSupported() const { return isKnownColumnType(typeCode); }
    /// Text length in characters (Text columns), whatever the version's storage width.
    std::uint16_t textLength(bool unicodeText) const { return unicodeText ? length / 2 : length; }
};

} // namespace accessdb
