// Finding room for new rows on the data pages of one owner.
#pragma once

#include "storage/WritablePages.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>

namespace accessdb {

/// The usage maps a table keeps of its data pages: all of them, and those with free space.
struct PageMaps {
    std::uint32_t usageMapPointer = 0;
    std::uint32_t freeMapPointer = 0;
};

/// Places rows on the data pages of one owner (a table definition page, or "LVAL" for
/// long-value parts). The page that took the last row stays current, so appending costs no map
/// look-up; when it is full, pages known to have room are tried (a table's free-space map, read
/// once, and pages on which rows were freed since), then a new page is allocated. On pages with
/// dead rows, new rows take the dead rows' numbers before new ones, so that churn does not fill
/// offset tables with dead entries. With maps, new pages are added to both and pages found full
/// leave the free-space map, as Access keeps them.
///
/// What it remembers describes the pages as they are: after pages were rolled back, reset().
class RowSpace {
public:
    RowSpace(WritablePages &pages, std::uint32_t owner, std::optional<PageMaps> maps);

    /// Stores the row (with the row flags) and returns where it went; throws accessdb::Error for a
    /// row that does not fit on an empty page.
    RowId place(std::span<const std::uint8_t> row, std::uint16_t flags);
    /// Stores the row on the page that took the last row when it fits there, which changes
    /// that page only; nothing (no page changed) when there is no such page or no room on it.
    std::optional<RowId> placeOnCurrent(std::span<const std::uint8_t> row, std::uint16_t flags);
    /// Notes that rows on the page shrank or died, so its room can be used again; false (nothing
    /// noted) when the page is not one of the owner's (or, with maps, not listed in them).
    bool roomFreed(std::uint32_t page);
    /// Forgets a page that is about to leave the owner.
    void forget(std::uint32_t page);
    /// Forgets the current page and the pages with room.
    void reset();

private:
    std::optional<RowId> tryPage(std::uint32_t page, std::span<const std::uint8_t> row, std::uint16_t flags);
    std::optional<RowId> tryCurrent(std::span<const std::uint8_t> row, std::uint16_t flags);
    void makeCurrent(std::uint32_t page, bool mayHaveDead);
    bool ownsPage(std::uint32_t page);
    void loadFreeMap();
    void setFreeMapBit(std::uint32_t page, bool hasRoom);
    std::uint32_t newPage();

    WritablePages &pages_;
    std::uint32_t owner_;
    std::optional<PageMaps> maps_;
    std::uint32_t current_ = 0; // 0: none (page 0 is the header page)
    bool currentHasDead_ = false; // dead rows on the current page take new rows first
    std::set<std::uint32_t> withRoom_;
    bool freeMapLoaded_ = false;
};

} // namespace accessdb
