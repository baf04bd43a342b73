// Placing the usage map rows of new tables and indexes.
#pragma once

#include "storage/WritablePages.h"

#include <cstdint>
#include <vector>

namespace accessdb {

/// Adds inline usage map rows to data pages: to a page that already holds map rows while it has
/// room, then to new pages. Pages of map rows belong to no table, as in files Access makes.
class MapRows {
public:
    /// page: a page that already holds map rows and may take more (0: none).
    explicit MapRows(WritablePages &pages, std::uint32_t page = 0) : pages_(pages), page_(page) {}

    /// Deletes map rows; a page left without live rows goes back to the file.
    static void remove(WritablePages &pages, const std::vector<std::uint32_t> &mapPointers);

    /// Adds a map of the pages (which must lie within one inline bitmap's reach: 512 pages from
    /// the lowest) and returns the row pointer of its row.
    std::uint32_t add(const std::vector<std::uint32_t> &mapped = {});

    /// The new pages started for map rows.
    const std::vector<std::uint32_t> &newPages() const { return newPages_; }

private:
    WritablePages &pages_;
    std::uint32_t page_;
    std::vector<std::uint32_t> newPages_;
};

} // namespace accessdb
