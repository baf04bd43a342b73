// Which table each page of the file says it belongs to.
#pragma once

#include <accessdb/PageFile.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace accessdb::check {

// One pass over every page of a file, sorting data and index pages by the table definition page
// recorded in their headers, so that usage maps can be compared with what the pages say; and the
// file's map of free pages, since a freed page keeps its old header.
class PageCensus {
public:
    // Throws accessdb::Error when the map of free pages cannot be read.
    explicit PageCensus(const std::shared_ptr<PageFile> &pages);

    // True when the file's free-page map lists the page.
    bool isFree(std::uint32_t page) const { return free_.count(page) != 0; }

    // The data pages that name the table and hold at least one live row. (Access may leave a page
    // whose rows were all deleted outside every map until the file is compacted.)
    const std::set<std::uint32_t> &livePages(std::uint32_t tablePage) const;
    // The index pages (leaf and intermediate) that name the table.
    const std::set<std::uint32_t> &indexPages(std::uint32_t tablePage) const;

private:
    std::map<std::uint32_t, std::set<std::uint32_t>> live_;
    std::map<std::uint32_t, std::set<std::uint32_t>> index_;
    std::set<std::uint32_t> free_;
};

} // namespace accessdb::check
