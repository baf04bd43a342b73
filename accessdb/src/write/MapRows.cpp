/*
 * Writes and deletes inline usage map rows. Each row holds a kind byte, a start page and a 64-byte
 * bitmap, and sits on data pages owned by no table. add keeps appending to the current map page
 * until a row no longer fits, then allocates a fresh page and records it in newPages. remove kills
 * rows first, then releases any page left holding only dead rows.
 */
#include "MapRows.h"

#include "ByteWriter.h"
#include "DataPageWriter.h"
#include "table/DataPage.h"

#include <algorithm>
#include <set>

namespace accessdb {

namespace {
constexpr std::uint8_t inlineMapKind = 0x00;
constexpr std::size_t inlineBitmapSize = 64; // the size Access gives inline maps
constexpr std::size_t inlineHeader = 5;      // kind, start page
constexpr std::uint32_t mapPageOwner = 0;    // pages of map rows belong to no table

std::vector<std::uint8_t> inlineMap(const std::vector<std::uint32_t> &mapped)
{
    std::vector<std::uint8_t> row(inlineHeader + inlineBitmapSize, 0);
    row[0] = inlineMapKind;
    // With no pages, the start stays 0 and the bitmap stays all zero.
    if (mapped.empty())
        return row;
    // The start is the lowest page rounded down to a multiple of 8. For pages 13 and 20, the start
    // is 8: page 13 sets bit 5 of byte 0, and page 20 sets bit 4 of byte 1.
    const std::uint32_t start = *std::min_element(mapped.begin(), mapped.end()) / 8 * 8;
    ByteWriter(row).u32(1, start);
    for (std::uint32_t page : mapped) {
        // The start never exceeds any mapped page, so the difference is the offset. The bitmap
        // reaches 512 pages.
        if (page - start >= inlineBitmapSize * 8)
            throw Error("internal error: pages too far apart for one inline usage map");
        row[inlineHeader + (page - start) / 8] |= static_cast<std::uint8_t>(1u << ((page - start) % 8));
    }
    return row;
}
} // namespace

void MapRows::remove(WritablePages &pages, const std::vector<std::uint32_t> &mapPointers)
{
    std::set<std::uint32_t> touched;
    for (std::uint32_t pointer : mapPointers) {
        const RowId row = RowId::fromPointer(pointer);
        DataPage(pages.format(), *pages.modify(row.page)).kill(row.row);
        touched.insert(row.page);
    }
    // Pages are checked only after every kill, once each through the set. A page is released only
    // when every row on it carries all the dead flags.
    for (std::uint32_t number : touched) {
        const DataPage page(pages.format(), *pages.modify(number));
        bool empty = true;
        for (std::uint16_t row = 0; row < page.rowCount(); ++row)
            empty = empty && (page.flags(row) & DataPage::deadFlags) == DataPage::deadFlags;
        if (empty)
            pages.release(number);
    }
}

std::uint32_t MapRows::add(const std::vector<std::uint32_t> &mapped)
{
    const std::vector<std::uint8_t> row = inlineMap(mapped);
    std::uint16_t slot = 0;
    // page_ of 0 means there is no current map page.
    if (page_ == 0 || !DataPageWriter::tryAppend(*pages_.modify(page_), row, slot)) {
        page_ = pages_.allocate();
        newPages_.push_back(page_);
        const MutablePage page = pages_.modify(page_);
        DataPageWriter::initPage(*page, mapPageOwner);
        DataPageWriter::tryAppend(*page, row, slot);
    }
    // The row pointer is the page number shifted left by 8, OR'd with the slot.
    return page_ << 8 | slot;
}

} // namespace accessdb
