/*
 * Builds a whole database image in memory in three passes that finish runs in order. First each
 * table's rows are encoded inline and appended to its data pages. Each real index gets sorted,
 * checked entries written as a B-tree whose root page and distinct-key count go into the
 * definition. Then Placement appends usage-map rows for data, long-value and index pages to map
 * pages of owner 0, adding bitmap pages for maps too wide to be inline. Last, the definitions, now
 * carrying every page number, are encoded onto their chains, and page 1 gets the free-page map.
 */
#include "DatabaseImageBuilder.h"

#include "ByteWriter.h"
#include "DataPageWriter.h"
#include "IndexTreeWriter.h"
#include "RowEncoder.h"
#include "TableDefEncoder.h"
#include "index/IndexKeyError.h"
#include "index/RowKeyEncoder.h"

#include <algorithm>

namespace accessdb {

namespace {
constexpr std::uint32_t freePageMapPage = 1;
constexpr std::uint8_t inlineMapKind = 0x00;
constexpr std::uint8_t referenceMapKind = 0x01;
constexpr std::size_t inlineBitmapSize = 64; // the size Access gives inline maps
constexpr std::uint8_t bitmapPageType = 0x05;
constexpr std::size_t bitmapPageHeader = 4;

// A row pointer keeps the page in the upper bits and the row in the low byte: page 3, row 2 gives
// 0x302.
std::uint32_t pointer(RowId id)
{
    return id.page << 8 | id.row;
}

// Access records the number of distinct keys of an index in its table's definition, not the
// number of entries (3 for 4 entries when two share a key). The entries are in key order.
std::uint32_t distinctKeys(const std::vector<index::IndexEntry> &entries)
{
    // Counts the first entry and each key that differs from the one before: keys A, A, B, C give
    // 3.
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].key != entries[i - 1].key)
            ++count;
    return count;
}

std::vector<index::IndexEntry> indexEntries(const DatabaseInfo &info, const TableContent &table, const RealIndex &real,
                                            const std::vector<RowId> &rowIds)
{
    std::vector<index::IndexEntry> entries;
    try {
        // Built inside the try so that its own errors are also reported with the table and index
        // names.
        const index::RowKeyEncoder encoder(info, table.definition, real);
        std::vector<std::pair<index::IndexEntry, std::size_t>> keyed; // entry and its row's position
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            // An index that ignores nulls gets no entry for a row whose key columns are all null.
            if (real.ignoresNulls() && encoder.allNull(table.rows[i]))
                continue;
            // The row's position rides along so the duplicate check below can look at the original
            // values after sorting.
            keyed.push_back({{encoder.encode(table.rows[i]), rowIds[i], 0}, i});
        }
        // After sorting by IndexEntry's ordering, entries with equal keys sit next to each other.
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // Only neighbours need comparing; a repeated key whose row's key columns are all null is
        // allowed even in a unique index.
        for (std::size_t i = 1; real.isUnique() && i < keyed.size(); ++i)
            if (keyed[i].first.key == keyed[i - 1].first.key && !encoder.allNull(table.rows[keyed[i].second]))
                throw Error("a duplicate value in a unique index");
        entries.reserve(keyed.size());
        for (auto &item : keyed)
            entries.push_back(std::move(item.first));
    } catch (const Error &error) {
        // Named by the last logical index that uses this real index, or by its number when none
        // does.
        std::string name = "#" + std::to_string(real.number);
        for (const Index &index : table.definition.indexes)
            if (index.realIndexNumber == real.number)
                name = index.name;
        // The error is rethrown with the table and index prepended to the original message, so
        // finish fails and returns no image.
        throw Error("table \"" + table.definition.name + "\", index \"" + name + "\": " + error.what());
    }
    return entries;
}

} // namespace

// A usage map waiting to be placed: its pages, and where its row pointer must be recorded.
struct DatabaseImageBuilder::MapSlot {
    std::vector<std::uint32_t> pages;
    std::uint32_t *pointer;
};

// Places usage map rows on pages of their own once every page number is known.
class DatabaseImageBuilder::Placement {
public:
    // Map rows go to data pages of owner 0, which maps_ starts as it fills them, after every page
    // already in the image.
    explicit Placement(PageImage &image) : image_(image), maps_(image, 0) {}

    void place(const std::vector<std::uint32_t> &pages, std::uint32_t &pointerOut)
    {
        // The row's pointer is written straight into the caller's field, such as a definition's
        // usage-map pointer.
        pointerOut = pointer(maps_.append(encodeMap(pages)));
    }

    // An inline map when the pages fit one inline bitmap, otherwise a reference map whose bitmap
    // pages each cover a fixed range of pages.
    std::vector<std::uint8_t> encodeMap(const std::vector<std::uint32_t> &pages)
    {
        // With no pages both bounds are 0, giving an inline map whose bitmap is all zero.
        const std::uint32_t highest = pages.empty() ? 0 : *std::max_element(pages.begin(), pages.end());
        const std::uint32_t lowest = pages.empty() ? 0 : *std::min_element(pages.begin(), pages.end());
        // The inline start is rounded down to a multiple of 8 so that bit 0 begins a byte: lowest
        // 21 gives start 16.
        const std::uint32_t start = lowest / 8 * 8;
        // Inline when every page lies within 512 bits of the start: start 16 with highest 527 is
        // inline (511), while highest 528 is not.
        if (highest - start < inlineBitmapSize * 8) {
            // Layout: one kind byte, the start page as a 4-byte integer, then 64 bitmap bytes.
            std::vector<std::uint8_t> row(5 + inlineBitmapSize, 0);
            row[0] = inlineMapKind;
            ByteWriter(row).u32(1, start);
            for (std::uint32_t page : pages)
                row[5 + (page - start) / 8] |= static_cast<std::uint8_t>(1u << ((page - start) % 8));
            return row;
        }
        // Each bitmap page covers eight pages per byte after its 4-byte header: 32736 pages for a
        // 4096-byte page.
        const std::size_t perBitmap = (image_.pageSize() - bitmapPageHeader) * 8;
        // Slots count from page 0 up to the highest page, whatever the lowest is: highest 40000
        // with 32736 per bitmap gives 2 slots.
        const std::size_t bitmaps = highest / perBitmap + 1;
        std::vector<std::uint8_t> row(1 + 4 * bitmaps, 0);
        row[0] = referenceMapKind;
        std::vector<std::uint32_t> bitmapPages(bitmaps, 0);
        for (std::uint32_t page : pages) {
            const std::size_t which = page / perBitmap;
            // A bitmap page is added only for a range holding pages; slots of empty ranges stay 0.
            if (bitmapPages[which] == 0) {
                bitmapPages[which] = image_.addPage();
                ByteWriter(image_.page(bitmapPages[which])).u8(0, bitmapPageType);
                ByteWriter(image_.page(bitmapPages[which])).u8(1, 0x01);
                ByteWriter(row).u32(1 + 4 * which, bitmapPages[which]);
            }
            // Page 40000 with 32736 per bitmap goes to bitmap 1, bit 7264, which is byte 908 after
            // the header, bit 0.
            const std::size_t bit = page % perBitmap;
            image_.page(bitmapPages[which])[bitmapPageHeader + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
        }
        return row;
    }

private:
    PageImage &image_;
    DataPageWriter maps_;
};

// Pages 0 and 1 are taken first, so reserved table pages start at 2.
DatabaseImageBuilder::DatabaseImageBuilder(const DatabaseInfo &info) : info_(info), image_(*info.format)
{
    image_.addPage(); // header
    image_.addPage(); // free-page map
}

// Numbers come from the same counter as every other page, so definition, data and index pages
// interleave in allocation order.
std::uint32_t DatabaseImageBuilder::reserveTablePage()
{
    return image_.addPage();
}

PageImage DatabaseImageBuilder::finish(std::vector<TableContent> tables)
{
    const Format &format = *info_.format;

    struct Maps {
        std::vector<std::uint32_t> dataPages;
        std::vector<std::vector<std::uint32_t>> indexPages;
    };
    std::vector<Maps> maps(tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        TableDef &definition = tables[t].definition;
        // Rows are encoded with no long-value sink, so encode returns false for a long value that
        // cannot stay inside its row.
        RowEncoder encoder(format, definition);
        DataPageWriter data(image_, definition.firstPage);
        std::vector<RowId> rowIds;
        rowIds.reserve(tables[t].rows.size());
        std::vector<std::uint8_t> row;
        for (const auto &values : tables[t].rows) {
            // The image has no long-value pages: every value stays inside its row.
            if (!encoder.encode(values, nullptr, row))
                throw Error("table \"" + definition.name + "\": a long value is too long to be stored inside the row");
            // rowIds runs parallel to rows; index entries take their row ids from it.
            rowIds.push_back(data.append(row));
        }
        maps[t].dataPages = data.pages();
        definition.rowCount = static_cast<std::uint32_t>(tables[t].rows.size());
        for (RealIndex &real : definition.realIndexes) {
            const auto entries = indexEntries(info_, tables[t], real, rowIds);
            std::vector<std::uint32_t> pages;
            // The writer returns the root page and lists the pages it used, which become the
            // index's usage map.
            real.rootPage = IndexTreeWriter(image_, definition.firstPage).write(entries, pages);
            real.distinctKeys = distinctKeys(entries);
            maps[t].indexPages.push_back(std::move(pages));
        }
    }

    // Placed only after every table's data and index pages exist, so each map lists final numbers
    // and the map pages follow them.
    Placement placement(image_);
    std::vector<TableDefExtras> extras(tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
        TableDef &definition = tables[t].definition;
        placement.place(maps[t].dataPages, definition.usageMapPointer);
        placement.place(maps[t].dataPages, definition.freeMapPointer);
        extras[t].sortOrder = info_.sortOrder;
        extras[t].sortOrderVersion = info_.sortOrderVersion;
        for (const Column &column : definition.columns) {
            if (!column.isLongValue())
                continue;
            LongValueColumnMaps lv;
            lv.columnNumber = column.number;
            // Long-value columns get empty maps, since every long value was kept inside its row.
            placement.place({}, lv.usageMapPointer);
            placement.place({}, lv.freeMapPointer);
            extras[t].longValueMaps.push_back(lv);
        }
        for (std::size_t i = 0; i < definition.realIndexes.size(); ++i)
            placement.place(maps[t].indexPages[i], definition.realIndexes[i].usageMapPointer);
    }

    // Definitions are encoded last so they carry the row counts, root pages, distinct-key counts
    // and map pointers set above.
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const TableDef &definition = tables[t].definition;
        std::vector<std::uint32_t> numbers;
        // Any further pages the split asks for come from addPage, and each chunk is copied onto
        // the page numbered for it.
        const auto pages = splitDefinition(format, encodeTableDef(format, definition, extras[t]), definition.firstPage,
                                           [this] { return image_.addPage(); }, numbers);
        for (std::size_t i = 0; i < pages.size(); ++i)
            ByteWriter(image_.page(numbers[i])).bytes(0, pages[i]);
    }

    // The file's map of free pages: none inside the file; bits past its end mean "free to take".
    DataPageWriter::initPage(image_.page(freePageMapPage), 0);
    std::vector<std::uint8_t> freeMap(5 + inlineBitmapSize, 0);
    // The map is inline from page 0: an image of 20 pages sets bits 20 to 511, leaving pages 0 to
    // 19 marked in use.
    for (std::size_t bit = image_.pageCount(); bit < inlineBitmapSize * 8; ++bit)
        freeMap[5 + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    std::uint16_t slot = 0;
    // The slot written is not used; both rows go onto the page just initialised.
    DataPageWriter::tryAppend(image_.page(freePageMapPage), freeMap, slot);
    // Access keeps a second, empty map beside it.
    const std::vector<std::uint8_t> emptyMap(5 + inlineBitmapSize, 0);
    DataPageWriter::tryAppend(image_.page(freePageMapPage), emptyMap, slot);
    return std::move(image_);
}

} // namespace accessdb
