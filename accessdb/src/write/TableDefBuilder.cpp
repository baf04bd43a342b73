/*
 * Builds a TableDef one column and one index at a time, keeping a running size of the fixed-length
 * area so each fixed column gets the next offset. newColumn does the checks and layout every
 * column type shares. addColumn and addDecimal then set the type's own length or precision.
 * setAutoNumber and setCompressedUnicode change flags on a column already added, found through
 * columnByNumber. addIndex pairs each logical index with a new real index of its own, and take
 * moves the finished definition out.
 */
#include "TableDefBuilder.h"

#include "FieldDecoder.h"

#include <accessdb/Error.h>

#include <algorithm>

namespace accessdb {

namespace {
constexpr std::uint8_t fixedFlag = 0x01;
constexpr std::uint8_t nullableFlag = 0x02;
constexpr std::uint8_t autoNumberFlag = 0x04;
// compressedUnicodeFlag goes in a column's extFlags and uniqueIndexFlag in a real index's flags;
// the three flags above share a column's flags byte.
constexpr std::uint8_t compressedUnicodeFlag = 0x01;
constexpr std::uint8_t uniqueIndexFlag = 0x01;
constexpr std::size_t maxColumns = 255;
constexpr std::size_t maxIndexColumns = 10;
} // namespace

TableDefBuilder::TableDefBuilder(std::string name, bool system)
{
    table_.name = std::move(name);
    table_.isSystem = system;
}

// The fixed area's size is recovered as the largest end offset among the fixed columns. Boolean is
// skipped because it takes no bytes in the row. Example: a Long at 0 with length 4 and a Double at
// 4 with length 8 give 12.
TableDefBuilder::TableDefBuilder(TableDef existing) : table_(std::move(existing))
{
    for (const Column &column : table_.columns)
        if (column.isFixedLength() && column.type() != ColumnType::Boolean)
            fixedSize_ = std::max<std::uint16_t>(fixedSize_, static_cast<std::uint16_t>(column.fixedOffset + column.length));
}

Column &TableDefBuilder::newColumn(const std::string &name, ColumnType type, bool required)
{
    // Every check comes before the push_back, so a rejected name or a full table leaves the
    // definition as it was. The name comparison here is exact.
    if (table_.columns.size() >= maxColumns)
        throw Error("table \"" + table_.name + "\": a table has at most 255 columns");
    for (const Column &column : table_.columns)
        if (column.name == name)
            throw Error("table \"" + table_.name + "\": the column \"" + name + "\" is defined twice");
    Column column;
    column.name = name;
    column.typeCode = static_cast<std::uint8_t>(type);
    // Numbers of dropped columns are not used again.
    column.number = table_.columns.empty() ? 0 : static_cast<std::uint16_t>(table_.columns.back().number + 1);
    // A required column is one without nullableFlag.
    column.flags = required ? 0 : nullableFlag;
    const std::uint16_t size = fixedColumnSize(type);
    if (type == ColumnType::Boolean) {
        column.flags |= fixedFlag; // kept in the null mask: no bytes in the row, though Access records 1
        column.length = 1;
    } else if (size > 0) {
        column.flags |= fixedFlag;
        // Fixed columns take offsets in the order they are added: a Long and then a Double get
        // offsets 0 and 4, and fixedSize_ becomes 12.
        column.fixedOffset = fixedSize_;
        column.length = size;
        fixedSize_ = static_cast<std::uint16_t>(fixedSize_ + size);
    } else {
        // Post-increment: the first variable-length column gets slot 0, and varColumnCount ends as
        // the number of slots.
        column.varIndex = table_.varColumnCount++;
    }
    table_.columns.push_back(column);
    // The returned reference is valid only until the next push_back into columns.
    return table_.columns.back();
}

std::uint16_t TableDefBuilder::addColumn(const std::string &name, ColumnType type, std::uint16_t length, bool required)
{
    // A Decimal added without a precision and scale becomes Decimal(18,0).
    if (type == ColumnType::Decimal)
        return addDecimal(name, 18, 0, required);
    Column &column = newColumn(name, type, required);
    if (type == ColumnType::Text) {
        if (length == 0 || length > 255)
            throw Error("table \"" + table_.name + "\", column \"" + name + "\": a Text column holds 1 to 255 characters");
        // Text length is given in characters and stored in bytes, two per character, so 50
        // characters are stored as 100.
        column.length = static_cast<std::uint16_t>(length * 2);
    } else if (type == ColumnType::Binary) {
        if (length == 0 || length > 510)
            throw Error("table \"" + table_.name + "\", column \"" + name + "\": a Binary column holds 1 to 510 bytes");
        column.length = length;
    }
    return column.number;
}

std::uint16_t TableDefBuilder::addDecimal(const std::string &name, std::uint8_t precision, std::uint8_t scale, bool required)
{
    // Scale may equal precision, as in Decimal(4,4); a precision of 0 or above 28 throws.
    if (precision < 1 || precision > 28 || scale > precision)
        throw Error("table \"" + table_.name + "\", column \"" + name + "\": Decimal(" + std::to_string(precision) + "," +
                    std::to_string(scale) + ") is not a valid precision and scale (1 to 28, scale at most precision)");
    Column &column = newColumn(name, ColumnType::Decimal, required);
    column.precision = precision;
    column.scale = scale;
    return column.number;
}

Column &TableDefBuilder::columnByNumber(std::uint16_t number)
{
    for (Column &column : table_.columns)
        if (column.number == number)
            return column;
    throw Error("table \"" + table_.name + "\": no column number " + std::to_string(number));
}

void TableDefBuilder::setAutoNumber(std::uint16_t columnNumber)
{
    Column &column = columnByNumber(columnNumber);
    if (column.type() != ColumnType::Long)
        throw Error("table \"" + table_.name + "\", column \"" + column.name + "\": only a Long column can be an AutoNumber");
    // An AutoNumber column also loses nullableFlag, so it becomes required.
    column.flags = static_cast<std::uint8_t>((column.flags | autoNumberFlag) & ~nullableFlag);
}

void TableDefBuilder::setCompressedUnicode(std::uint16_t columnNumber)
{
    Column &column = columnByNumber(columnNumber);
    // Other types are left as they are without an error, so a caller may call this for every
    // column.
    if (column.type() == ColumnType::Text || column.type() == ColumnType::Memo)
        column.extFlags |= compressedUnicodeFlag;
}

void TableDefBuilder::addIndex(const std::string &name, const std::vector<IndexColumn> &columns, bool unique,
                               std::uint8_t kind, std::uint8_t extraFlags)
{
    if (columns.empty() || columns.size() > maxIndexColumns)
        throw Error("table \"" + table_.name + "\", index \"" + name + "\": an index has 1 to 10 columns");
    // Called only for its throw: each index column must name a column that exists.
    for (const IndexColumn &column : columns)
        columnByNumber(column.columnNumber);
    for (const Index &index : table_.indexes)
        if (index.name == name)
            throw Error("table \"" + table_.name + "\": the index \"" + name + "\" is defined twice");
    RealIndex real;
    // Both numbers are the current list sizes, so real and logical indexes stay numbered 0, 1, 2
    // in order, and each logical index points at the real index made with it.
    real.number = static_cast<std::uint32_t>(table_.realIndexes.size());
    real.columns = columns;
    // extraFlags are ORed in unchanged, next to the unique bit.
    real.flags = static_cast<std::uint8_t>((unique ? uniqueIndexFlag : 0) | extraFlags);
    table_.realIndexes.push_back(real);
    Index logical;
    logical.name = name;
    logical.number = static_cast<std::uint32_t>(table_.indexes.size());
    logical.realIndexNumber = real.number;
    logical.kind = kind;
    table_.indexes.push_back(logical);
}

} // namespace accessdb
