/*
 * Serialises a TableDef into one byte stream in this order: table header with counts and map
 * pointers, per-real-index counters, column descriptors, column names, real index descriptors,
 * logical index descriptors, index names, and the long value map list closed by a marker. Each put
 * helper appends one fixed-size record through a ByteAppender. definitionPage then places a slice
 * of that stream into a page and fills the page header, and linkDefinitionPage sets the next-page
 * field once the following page number is known.
 */
#include "TableDefEncoder.h"

#include "ByteWriter.h"
#include "TextEncoder.h"

#include <algorithm>
#include <cstring>

namespace accessdb {

namespace {
// Values Access writes in fields whose meaning is not known; readers ignore them.
constexpr std::uint32_t tableMagic = 1625;
constexpr std::uint32_t indexMagic = 1923;
constexpr std::uint8_t userTable = 0x4E;   // 'N'
constexpr std::uint8_t systemTable = 0x53; // 'S'
// A real index always writes this many column slots, whether used or not.
constexpr int indexColumnSlots = 10;
constexpr std::uint16_t endOfLongValueMaps = 0xFFFF;
// These zero bytes follow the end marker but are not counted in the recorded definition length.
constexpr std::size_t trailingZeros = 8;

// Names are UTF-16 with a 2-byte prefix that counts bytes, not characters: "ID" is written as
// length 4 followed by 4 bytes.
void putName(ByteAppender &out, const std::string &name)
{
    const std::vector<std::uint8_t> bytes = encodeUtf16(name);
    out.u16(static_cast<std::uint16_t>(bytes.size()));
    out.append(bytes);
}

// Each column descriptor is 25 bytes. The column number is written twice. The 4 bytes after
// varIndex depend on the type: precision and scale for Decimal, the collation from extras for Text
// and Memo, and zeros for all others.
void putColumn(ByteAppender &out, const Column &column, const TableDefExtras &extras)
{
    out.u8(column.typeCode);
    out.u32(tableMagic);
    out.u16(column.number);
    out.u16(column.varIndex);
    out.u16(column.number);
    const ColumnType type = column.type();
    if (type == ColumnType::Decimal) {
        out.u8(column.precision);
        out.u8(column.scale);
        out.zeros(2);
    } else if (type == ColumnType::Text || type == ColumnType::Memo) {
        out.u16(extras.sortOrder);
        out.u8(extras.sortOrderVersion);
        out.u8(0);
    } else {
        out.zeros(4);
    }
    // alwaysSetColumnFlag is added only here and is never stored in the TableDef.
    out.u8(static_cast<std::uint8_t>(column.flags | alwaysSetColumnFlag));
    out.u8(column.extFlags);
    out.zeros(4);
    out.u16(column.fixedOffset);
    out.u16(column.length);
}

// Each real index descriptor is 52 bytes: the 4-byte value, ten 3-byte column slots, three 4-byte
// fields, the flag byte and 5 zero bytes.
void putRealIndex(ByteAppender &out, const RealIndex &index)
{
    out.u32(indexMagic);
    for (int slot = 0; slot < indexColumnSlots; ++slot) {
        if (slot < static_cast<int>(index.columns.size())) {
            out.u16(index.columns[slot].columnNumber);
            // The order byte is 0x01 for ascending and 0x02 for descending.
            out.u8(index.columns[slot].ascending ? 0x01 : 0x02);
        } else {
            // Unused slots carry column number 0xFFFF and order 0.
            out.u16(0xFFFF);
            out.u8(0);
        }
    }
    out.u32(index.usageMapPointer);
    out.u32(index.rootPage);
    out.zeros(4);
    out.u8(static_cast<std::uint8_t>(index.flags | alwaysSetIndexFlag));
    out.zeros(5);
}

// Each logical index descriptor is 28 bytes, whether or not it has a foreign key.
void putLogicalIndex(ByteAppender &out, const Index &index)
{
    out.u32(tableMagic);
    out.u32(index.number);
    out.u32(index.realIndexNumber);
    if (index.foreignKey) {
        const ForeignKeyReference &reference = *index.foreignKey;
        out.u8(reference.tableType);
        out.u32(reference.otherIndexNumber);
        out.u32(reference.otherTablePage);
        out.u8(reference.cascadeUpdates ? 0x01 : 0x00);
        // Both delete options share one byte: cascadeDeletes sets 0x01 and cascadeNull sets 0x02,
        // so both together give 0x03.
        out.u8(static_cast<std::uint8_t>((reference.cascadeDeletes ? 0x01 : 0x00) | (reference.cascadeNull ? 0x02 : 0x00)));
    } else {
        out.u8(0);
        // Without a foreign key, the other index number is all ones and the other fields are zero.
        out.u32(0xFFFFFFFFu);
        out.u32(0);
        out.u8(0);
        out.u8(0);
    }
    out.u8(index.kind);
    out.zeros(4);
}

} // namespace

std::vector<std::uint8_t> encodeTableDef(const Format &format, const TableDef &table, const TableDefExtras &extras)
{
    std::vector<const Column *> columns;
    for (const Column &column : table.columns)
        columns.push_back(&column);
    // Sorting pointers puts descriptors in number order without touching the TableDef. The name
    // loop uses the same order, so the i-th name belongs to the i-th descriptor.
    std::sort(columns.begin(), columns.end(), [](const Column *a, const Column *b) { return a->number < b->number; });

    ByteAppender out;
    out.zeros(tabledef::headerSize); // type, free space, next page: filled per page
    out.zeros(4);                    // definition length, filled below
    out.u32(tableMagic);
    out.u32(table.rowCount);
    out.u32(table.nextAutoNumber);
    // Pads up to the format's table-type offset, which must not be smaller than the bytes already
    // written.
    out.zeros(format.tdefTableTypeOffset - out.size());
    out.u8(table.isSystem ? systemTable : userTable);
    const auto columnCount = static_cast<std::uint16_t>(columns.size());
    out.u16(columnCount); // highest column count the table ever had
    out.u16(table.varColumnCount);
    // Both column count fields get the current number of columns.
    out.u16(columnCount);
    out.u32(static_cast<std::uint32_t>(table.indexes.size()));
    out.u32(static_cast<std::uint32_t>(table.realIndexes.size()));
    out.u32(table.usageMapPointer);
    out.u32(table.freeMapPointer);
    // Writes 12 bytes per real index, in the same order as the real index descriptors that come
    // later.
    for (const RealIndex &index : table.realIndexes) {
        out.zeros(4);
        out.u32(index.distinctKeys);
        out.zeros(4);
    }
    for (const Column *column : columns)
        putColumn(out, *column, extras);
    for (const Column *column : columns)
        putName(out, column->name);
    for (const RealIndex &index : table.realIndexes)
        putRealIndex(out, index);
    for (const Index &index : table.indexes)
        putLogicalIndex(out, index);
    for (const Index &index : table.indexes)
        putName(out, index.name);
    for (const LongValueColumnMaps &maps : extras.longValueMaps) {
        out.u16(maps.columnNumber);
        out.u32(maps.usageMapPointer);
        out.u32(maps.freeMapPointer);
    }
    out.u16(endOfLongValueMaps);
    // The length is taken before the trailing zeros, so it counts everything up to and including
    // the end marker.
    const auto length = static_cast<std::uint32_t>(out.size());
    out.zeros(trailingZeros);
    std::vector<std::uint8_t> bytes = std::move(out.bytes());
    // The length goes into the 4 bytes reserved just after the header.
    ByteWriter(bytes).u32(8, length);
    return bytes;
}

namespace tabledef {

// Copies a slice into a zeroed page. The first slice already begins with its own header bytes, so
// it goes at 0; a continuation slice starts after headerSize. The slice must fit in the page. Free
// space is what is left: a 4096-byte page with an 8-byte header and 3000 bytes has 1088 free.
std::vector<std::uint8_t> definitionPage(const Format &format, const std::uint8_t *data, std::size_t size,
                                         bool continuation)
{
    std::vector<std::uint8_t> page(format.pageSize, 0);
    const std::size_t start = continuation ? headerSize : 0;
    std::memcpy(page.data() + start, data, size);
    ByteWriter writer(page);
    writer.u8(0, pageType);
    writer.u8(1, 0x01);
    writer.u16(2, static_cast<std::uint16_t>(format.pageSize - start - size));
    // The next-page field starts at 0 and is set by linkDefinitionPage.
    writer.u32(4, 0);
    return page;
}

void linkDefinitionPage(std::vector<std::uint8_t> &page, std::uint32_t next)
{
    ByteWriter(page).u32(4, next);
}

} // namespace tabledef

} // namespace accessdb
