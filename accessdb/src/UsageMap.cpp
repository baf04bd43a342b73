/*
 * Lists the page numbers a usage map marks, one per call to next, until it returns nothing. The
 * constructor copies the map's row. An inline map carries its bitmap in that row after a starting
 * page number. A reference map lists bitmap pages, each covering a fixed span of page numbers.
 * rewind restarts the walk, and loadBitmap advances to the next usable bitmap page.
 */
#include <accessdb/UsageMap.h>

namespace accessdb {

namespace {
constexpr std::uint8_t inlineMap = 0x00;
constexpr std::uint8_t referenceMap = 0x01;
constexpr std::uint8_t bitmapPageType = 0x05;
constexpr std::size_t bitmapPageHeader = 4;
} // namespace

UsageMap::UsageMap(std::shared_ptr<PageFile> pages, std::uint32_t mapPointer) : pages_(std::move(pages))
{
    const RowId id = RowId::fromPointer(mapPointer);
    const PageData page = pages_->page(id.page);
    const RowSlot slot = rowSlot(pages_->format(), PageFile::view(page), id.row);
    // Five bytes are the kind byte plus the four-byte start page that rewind reads for an inline
    // map.
    if (slot.deleted || slot.bytes.size() < 5)
        throw Error(pages_->path() + ": usage map at page " + std::to_string(id.page) + " row " +
                    std::to_string(id.row) + " is missing or too short");
    // The copy outlives the local page, so an inline map's bitmap_ can view into row_.
    row_.assign(slot.bytes.data(), slot.bytes.data() + slot.bytes.size());
    const std::uint8_t kind = row_[0];
    if (kind != inlineMap && kind != referenceMap)
        throw Error(pages_->path() + ": usage map at page " + std::to_string(id.page) +
                    " has an unknown kind " + std::to_string(kind));
    inline_ = kind == inlineMap;
    rewind();
}

void UsageMap::rewind()
{
    bit_ = 0;
    bitmapIndex_ = 0;
    exhausted_ = false;
    if (inline_) {
        const ByteView row(row_.data(), row_.size());
        // In an inline map, bytes 1-4 give the page number of bit 0 and the bitmap follows from
        // byte 5.
        bitmapBase_ = row.u32(1);
        bitmap_ = row.from(5);
    } else {
        // A reference map with no usable bitmap page is exhausted at once.
        exhausted_ = !loadBitmap(0);
    }
}

// Moves to the first non-empty bitmap page from index on; false when there is none.
bool UsageMap::loadBitmap(std::size_t index)
{
    const ByteView row(row_.data(), row_.size());
    // After the kind byte, each four-byte slot names a bitmap page, and trailing bytes that do not
    // fill a slot are ignored.
    const std::size_t slots = (row.size() - 1) / 4;
    // Each bitmap page covers (pageSize - 4) * 8 pages. With 4096-byte pages that is 32736, so
    // slot 2 starts at page 65472.
    const std::uint64_t pagesPerBitmap = std::uint64_t(pages_->pageSize() - bitmapPageHeader) * 8;
    for (; index < slots; ++index) {
        const std::uint32_t number = row.u32(1 + 4 * index);
        // Slots rejected by namesBitmapPage are skipped, and their span yields no pages.
        if (!namesBitmapPage(number))
            continue;
        // bitmapPage_ holds the page so that bitmap_ keeps viewing valid bytes.
        bitmapPage_ = pages_->page(number);
        const ByteView page = PageFile::view(bitmapPage_);
        if (page.u8(0) != bitmapPageType)
            throw Error(pages_->path() + ": page " + std::to_string(number) +
                        " is listed in a usage map but is not a bitmap page");
        bitmapIndex_ = index;
        bitmap_ = page.from(bitmapPageHeader);
        bitmapBase_ = index * pagesPerBitmap;
        bit_ = 0;
        return true;
    }
    return false;
}

std::optional<std::uint32_t> UsageMap::next()
{
    while (!exhausted_) {
        const std::size_t bits = bitmap_.size() * 8;
        while (bit_ < bits) {
            const std::size_t bit = bit_++;
            const std::uint8_t byte = bitmap_.data()[bit / 8];
            if (byte == 0) {
                // Jumps bit_ to the next byte boundary. For example, a zero byte at bit 17 moves
                // bit_ to 24.
                bit_ = (bit / 8 + 1) * 8; // skip empty bytes quickly
                continue;
            }
            if (byte & (1u << (bit % 8))) {
                // Bits count from the low bit of each byte, so bit 11 is mask 0x08 of byte 1.
                const std::uint64_t page = bitmapBase_ + bit;
                if (page > UINT32_MAX)
                    throw Error(pages_->path() + ": usage map names a page beyond any file");
                return static_cast<std::uint32_t>(page);
            }
        }
        // An inline map has one bitmap only, while a reference map moves on to the slot after the
        // current one.
        exhausted_ = inline_ || !loadBitmap(bitmapIndex_ + 1);
    }
    return std::nullopt;
}

} // namespace accessdb
