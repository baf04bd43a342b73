// The file's map of free pages (row 0 of page 1), through which pages are reused.
#pragma once

#include "storage/WritablePages.h"

#include <cstdint>
#include <optional>

namespace accessdb {

/// Both page stores allocate and release pages the same way, through this. A set bit means
/// free; Access also sets the bits of pages beyond the end of the file, so only pages inside
/// the file are taken from the map, and a page appended at the end is cleared in it.
///
/// The map is kept inline, starting where it starts (page 0 in every file Access made), and its
/// row grows with the file so that every page of the file lies inside its window, as Access
/// grows it. Pages it newly reaches are listed only past the end of the file: one inside it is
/// never guessed free. A map that Access made a reference map is changed only within its slots.
class FreePageMap {
public:
    static constexpr std::uint32_t mapPointer = 1u << 8; // page 1, row 0

    /// A free page inside the file, now taken off the map; nothing when there is none. Throws
    /// accessdb::Error, taking nothing, when the map offers the header, its own page or a page
    /// that WritablePages::checkReuse refuses: the map is damaged.
    std::optional<std::uint32_t> take(WritablePages &pages);
    /// Records that the page was appended to the file, so that the map no longer lists it.
    void appended(WritablePages &pages, std::uint32_t page);
    /// Lists the page as free. A page the map cannot reach (below its start, or beyond what the
    /// row can grow to on its page: about 32000 pages of 4 KB) stays unlisted: the space is lost
    /// until the file is compacted, but nothing reads the page.
    void give(WritablePages &pages, std::uint32_t page);
    /// Forgets what the map was known to hold, after the transaction's changes were undone.
    void reset() { searchFrom_ = 0; }

private:
    std::uint32_t searchFrom_ = 0; // no page below this is free
};

/// Throws accessdb::Error unless the page may be released: inside the file, and neither the
/// header page nor the page holding the free-page map.
void checkReleasable(const PageFile &pages, std::uint32_t page);

} // namespace accessdb
