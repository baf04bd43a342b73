// Usage maps: the bitmaps that say which pages belong to a table, an index or the free list.
#pragma once

#include <accessdb/PageFile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace accessdb {

/// A usage map read from its row (located by a row pointer such as TableDef::usageMapPointer).
/// Two layouts exist: inline (a start page and a bitmap in the row itself) and reference (the
/// row lists bitmap pages, each covering a fixed range of pages). Pages are produced in
/// ascending order, one at a time, so a huge table's map is never expanded in memory.
class UsageMap {
public:
    /// Reads the map's row; throws accessdb::Error when it is missing or of an unknown kind.
    UsageMap(std::shared_ptr<PageFile> pages, std::uint32_t mapPointer);

    /// The next page set in the map, or nothing when all have been produced.
    std::optional<std::uint32_t> next();
    /// Starts again from the first page.
    void rewind();
    /// True when the map is the inline kind.
    bool isInline() const { return inline_; }
    /// Whether a slot of a reference map names a bitmap page. Access leaves slots it does not
    /// use as 0 or as a negative number (such as 0xFFFFFF80), as Jackcess also reads them.
    static bool namesBitmapPage(std::uint32_t slot) { return slot != 0 && slot < 0x80000000u; }

private:
    bool loadBitmap(std::size_t index);

    std::shared_ptr<PageFile> pages_;
    bool inline_ = true;
    std::vector<std::uint8_t> row_;      // the map's own row, copied: it is small
    std::size_t bitmapIndex_ = 0;        // reference: which bitmap page is current
    PageData bitmapPage_;                // reference: the current bitmap page
    ByteView bitmap_;
    std::uint64_t bitmapBase_ = 0;       // page number of bit 0 of bitmap_
    std::size_t bit_ = 0;                // next bit to look at in bitmap_
    bool exhausted_ = false;
};

} // namespace accessdb
