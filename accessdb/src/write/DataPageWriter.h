// Filling data pages with rows.
#pragma once

#include "storage/PageImage.h"

#include <accessdb/PageFile.h>

#include <cstdint>
#include <span>

namespace accessdb {

/// Appends rows to data pages of one owner, starting a new page whenever the current one is
/// full. Rows are stored from the end of the page downwards; the offset table grows from the
/// header upwards, as Access lays them out.
class DataPageWriter {
public:
    /// owner: the table definition page the pages belong to (0 for the pages that hold usage
    /// maps). newPage is called for each page started.
    DataPageWriter(PageImage &image, std::uint32_t owner) : image_(image), owner_(owner) {}

    /// Stores the row and returns where it went.
    RowId append(std::span<const std::uint8_t> row);
    /// Starts the data page `number` (already allocated) as the current page.
    void startPage(std::uint32_t number);

    /// Free bytes left on a data page: room for a row and its offset.
    static std::size_t freeSpace(std::span<const std::uint8_t> page);
    /// Initialises an empty data page of the owner.
    static void initPage(std::span<std::uint8_t> page, std::uint32_t owner);
    /// Stores a row on the page; false when it does not fit.
    static bool tryAppend(std::span<std::uint8_t> page, std::span<const std::uint8_t> row, std::uint16_t &slot);

    /// The pages started so far, in order.
    const std::vector<std::uint32_t> &pages() const { return pages_; }

private:
    PageImage &image_;
    std::uint32_t owner_;
    std::vector<std::uint32_t> pages_;
};

} // namespace accessdb
