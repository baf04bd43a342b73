/*
 * Reads a table definition by joining its chain of definition pages and walking the bytes with a
 * single cursor, at_. The parser reads the header fields first, then the real index entries (only
 * their distinct key counts), then the column entries followed by all the column names. After
 * those come the real index definitions, the logical index definitions, the logical index names
 * and the long-value map list. This order is fixed, because each step starts where the previous
 * one stopped. Columns are then sorted by number, and any Error is rethrown naming the table and
 * its first page.
 */
#include "TableDefReader.h"

#include "TextCodec.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace accessdb {

namespace {

constexpr std::uint8_t tableDefPageType = 0x02;
constexpr std::uint8_t systemTableType = 0x53; // 'S'
constexpr int maxIndexColumns = 10;
constexpr std::uint16_t unusedIndexColumn = 0xFFFF;
constexpr std::uint8_t ascendingFlag = 0x01;
// Each entry is a 2-byte column number, a 4-byte usage map pointer and a 4-byte free-space map
// pointer.
constexpr std::size_t longValueMapEntrySize = 10; // column number, usage map, free-space map

// The definition's bytes: the whole first page, then each continuation page without its header.
std::vector<std::uint8_t> readChain(PageFile &pages, std::uint32_t firstPage)
{
    std::vector<std::uint8_t> bytes;
    std::unordered_set<std::uint32_t> seen;
    // A next pointer of 0 ends the chain, and the seen set stops a chain that leads back to one of
    // its own pages.
    for (std::uint32_t number = firstPage; number != 0;) {
        if (!seen.insert(number).second)
            throw Error("its definition pages form a loop at page " + std::to_string(number));
        const PageData page = pages.page(number);
        const ByteView view = PageFile::view(page);
        if (view.u8(0) != tableDefPageType)
            throw Error("page " + std::to_string(number) + " is not a table definition page");
        // Skipping each continuation header means the offsets in Format apply to the joined bytes
        // as if they were one page.
        const std::size_t skip = bytes.empty() ? 0 : pages.format().tdefContinuationHeader;
        bytes.insert(bytes.end(), page->begin() + static_cast<std::ptrdiff_t>(skip), page->end());
        // The next page's number is the 32-bit field at offset 4.
        number = view.u32(4);
    }
    return bytes;
}

class DefinitionParser {
public:
    DefinitionParser(const Format &format, ByteView bytes, std::uint16_t codePage)
        : format_(format), bytes_(bytes), codePage_(codePage)
    {
    }

    void parse(TableDef &table)
    {
        table.rowCount = bytes_.u32(format_.tdefRowCountOffset);
        table.nextAutoNumber = bytes_.u32(format_.tdefAutoNumberOffset);
        table.isSystem = bytes_.u8(format_.tdefTableTypeOffset) == systemTableType;
        table.varColumnCount = bytes_.u16(format_.tdefVarColumnCountOffset);
        const std::uint16_t columnCount = bytes_.u16(format_.tdefColumnCountOffset);
        const std::uint32_t logicalCount = bytes_.u32(format_.tdefLogicalIndexCountOffset);
        const std::uint32_t realCount = bytes_.u32(format_.tdefRealIndexCountOffset);
        table.usageMapPointer = bytes_.u32(format_.tdefUsageMapOffset);
        table.freeMapPointer = bytes_.u32(format_.tdefFreeMapOffset);
        // Each entry takes bytes, so a count larger than the bytes can hold is corruption;
        // checking first keeps a hostile count from reserving memory.
        if (std::uint64_t(realCount) * format_.realIndexDefSize + std::uint64_t(logicalCount) * format_.logicalIndexDefSize >
            bytes_.size())
            throw Error("its index counts (" + std::to_string(realCount) + " real, " +
                        std::to_string(logicalCount) + " logical) exceed the definition's size");

        // This first pass takes only each real index's distinct key count; its column slots and
        // pointers are read by readRealIndex after the columns.
        at_ = format_.tdefRealIndexStart;
        std::vector<std::uint32_t> distinctKeyCounts;
        for (std::uint32_t i = 0; i < realCount; ++i) {
            distinctKeyCounts.push_back(bytes_.u32(at_ + format_.realIndexSkipBefore));
            at_ += format_.tdefRealIndexEntrySize;
        }
        // Columns, real indexes, logical indexes and their names must be read in this order,
        // because they all move the same cursor.
        readColumns(table, columnCount);
        for (std::uint32_t i = 0; i < realCount; ++i)
            table.realIndexes.push_back(readRealIndex(i, distinctKeyCounts[i]));
        for (std::uint32_t i = 0; i < logicalCount; ++i)
            table.indexes.push_back(readLogicalIndex());
        for (Index &index : table.indexes)
            index.name = readName();
        readLongValueMaps(table);
        // The sort comes after readLongValueMaps, which looks columns up by number and so does not
        // depend on their order. stable_sort keeps the stored order of columns that share a
        // number.
        std::stable_sort(table.columns.begin(), table.columns.end(),
                         [](const Column &a, const Column &b) { return a.number < b.number; });
    }

private:
    void readColumns(TableDef &table, std::uint16_t count)
    {
        for (std::uint16_t i = 0; i < count; ++i) {
            const ByteView entry = bytes_.sub(at_, format_.columnEntrySize);
            Column column;
            column.typeCode = entry.u8(0);
            column.number = entry.u16(format_.columnNumberOffset);
            column.varIndex = entry.u16(format_.columnVarIndexOffset);
            column.flags = entry.u8(format_.columnFlagsOffset);
            // An offset of 0 means this version has no extended flags byte.
            if (format_.columnExtFlagsOffset)
                column.extFlags = entry.u8(format_.columnExtFlagsOffset);
            column.fixedOffset = entry.u16(format_.columnFixedOffsetOffset);
            column.length = entry.u16(format_.columnLengthOffset);
            if (column.type() == ColumnType::Decimal) {
                column.precision = entry.u8(format_.columnPrecisionOffset);
                column.scale = entry.u8(format_.columnScaleOffset);
            }
            if (column.type() == ColumnType::Complex && format_.columnComplexIdOffset)
                column.complexId = entry.i32(format_.columnComplexIdOffset);
            table.columns.push_back(column);
            at_ += format_.columnEntrySize;
        }
        // The names follow all the column entries, in the same order as those entries.
        for (Column &column : table.columns)
            column.name = readName();
    }

    // The list ends with an unused column number. Jet 3 keeps no list there; an entry that names
    // no long-value column means the bytes are not such a list, and none is taken.
    void readLongValueMaps(TableDef &table)
    {
        if (format_.version == FileVersion::Jet3)
            return;
        std::vector<LongValueColumnMaps> maps;
        for (; at_ + 2 <= bytes_.size(); at_ += longValueMapEntrySize) {
            const std::uint16_t number = bytes_.u16(at_);
            if (number == unusedIndexColumn) {
                table.longValueMaps = std::move(maps);
                return;
            }
            const Column *column = table.columnByNumber(number);
            // An unknown or non-long-value column, or a cut-off entry, stops the read without
            // assigning anything; reaching the end of the bytes with no end marker does the same.
            // In both cases longValueMaps keeps whatever it held before.
            if (column == nullptr || !column->isLongValue() || at_ + longValueMapEntrySize > bytes_.size())
                return;
            maps.push_back({number, bytes_.u32(at_ + 2), bytes_.u32(at_ + 6)});
        }
    }

    RealIndex readRealIndex(std::uint32_t number, std::uint32_t distinctKeys)
    {
        RealIndex index;
        index.number = number;
        index.distinctKeys = distinctKeys;
        std::size_t at = at_ + format_.realIndexSkipBefore;
        // There are 10 slots of 3 bytes: a 16-bit column number and a flags byte whose bit 0 marks
        // ascending order. Unused slots are skipped.
        for (int slot = 0; slot < maxIndexColumns; ++slot, at += 3) {
            const std::uint16_t columnNumber = bytes_.u16(at);
            if (columnNumber != unusedIndexColumn)
                index.columns.push_back({columnNumber, (bytes_.u8(at + 2) & ascendingFlag) != 0});
        }
        // After the loop, at points just past the 30 bytes of slots.
        index.usageMapPointer = bytes_.u32(at);
        index.rootPage = bytes_.u32(at + 4);
        // From Jet 4 four unknown bytes follow the root page; the flags come after them (the same
        // count as the bytes before the column slots).
        index.flags = bytes_.u8(at + 8 + format_.realIndexSkipBefore);
        at_ += format_.realIndexDefSize;
        return index;
    }

    Index readLogicalIndex()
    {
        Index index;
        std::size_t at = at_ + format_.logicalIndexSkipBefore;
        index.number = bytes_.u32(at);
        index.realIndexNumber = bytes_.u32(at + 4);
        ForeignKeyReference reference;
        reference.tableType = bytes_.u8(at + 8);
        const std::int32_t otherIndex = bytes_.i32(at + 9);
        // A value of -1 means there is no foreign key, and the reference is then dropped.
        reference.otherIndexNumber = static_cast<std::uint32_t>(otherIndex);
        reference.otherTablePage = bytes_.u32(at + 13);
        const std::uint8_t cascadeUpdates = bytes_.u8(at + 17);
        const std::uint8_t cascadeDeletes = bytes_.u8(at + 18);
        // Cascading updates come from bit 0 of the first byte; cascading deletes and setting to
        // null come from bits 0 and 1 of the second.
        reference.cascadeUpdates = cascadeUpdates & 0x01;
        reference.cascadeDeletes = cascadeDeletes & 0x01;
        reference.cascadeNull = cascadeDeletes & 0x02;
        index.kind = bytes_.u8(at + 19);
        if (otherIndex != -1)
            index.foreignKey = reference;
        at_ += format_.logicalIndexDefSize;
        return index;
    }

    std::string readName()
    {
        // The length field's width comes from the format, and the text is decoded with the
        // database's code page.
        const std::uint32_t length = bytes_.uint(at_, format_.nameLengthSize);
        at_ += format_.nameLengthSize;
        const ByteView raw = bytes_.sub(at_, length);
        at_ += length;
        return decodeText(format_, raw, codePage_);
    }

    const Format &format_;
    ByteView bytes_;
    std::uint16_t codePage_;
    std::size_t at_ = 0;
};

} // namespace

std::shared_ptr<TableDef> readTableDef(PageFile &pages, std::uint32_t firstPage, std::string name)
{
    auto table = std::make_shared<TableDef>();
    table->name = std::move(name);
    table->firstPage = firstPage;
    try {
        const std::vector<std::uint8_t> bytes = readChain(pages, firstPage);
        // The ByteView points into bytes, which stays alive until parse returns; the parsed table
        // keeps only copied values.
        DefinitionParser(pages.format(), ByteView(bytes.data(), bytes.size()), pages.textCodePage()).parse(*table);
    } catch (const Error &error) {
        throw Error(pages.path() + ": table \"" + table->name + "\" (definition page " +
                    std::to_string(firstPage) + "): " + error.what());
    }
    return table;
}

} // namespace accessdb
