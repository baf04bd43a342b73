/*
 * Chooses the page for each new row of one owner. It tries the current page first, reusing its
 * first dead row when one may exist. Next come pages known to have room, highest page number
 * first, and last a newly allocated page. withRoom_ is filled from the free-space map the first
 * time after construction or reset, grows as roomFreed reports pages, and ownsPage drops stale
 * entries. With maps, new pages and pages given room are set in the free-space map, and pages
 * found full are cleared.
 */
#include "table/RowSpace.h"

#include "storage/UsageMapEditor.h"
#include "table/Borrowed.h"
#include "table/DataPage.h"
#include "write/DataPageWriter.h"

#include <accessdb/UsageMap.h>

namespace accessdb {

RowSpace::RowSpace(WritablePages &pages, std::uint32_t owner, std::optional<PageMaps> maps)
    : pages_(pages), owner_(owner), maps_(maps)
{
}

void RowSpace::reset()
{
    current_ = 0;
    currentHasDead_ = false;
    withRoom_.clear();
    // Clearing this makes the next place read the free-space map again.
    freeMapLoaded_ = false;
}

std::optional<RowId> RowSpace::tryPage(std::uint32_t page, std::span<const std::uint8_t> row, std::uint16_t flags)
{
    const MutablePage bytes = pages_.modify(page);
    if (const auto slot = DataPage(pages_.format(), *bytes).add(row, flags))
        return RowId{page, *slot};
    return std::nullopt;
}

// Free-space maps of files written elsewhere may list pages that are no longer the owner's; and
// rows put on a page the usage map does not list would be lost to every reader.
bool RowSpace::ownsPage(std::uint32_t page)
{
    // Page 0 is the header page, and numbers past the file's end belong to nothing.
    if (page == 0 || page >= pages_.pageCount())
        return false;
    if (!DataPage::belongsTo(PageFile::view(pages_.page(page)), owner_))
        return false;
    return !maps_ || UsageMapEditor(pages_, maps_->usageMapPointer).contains(page);
}

void RowSpace::loadFreeMap()
{
    // Set even without maps, so an owner without maps skips this on later places until reset.
    freeMapLoaded_ = true;
    if (!maps_)
        return;
    UsageMap map(borrowed<PageFile>(pages_), maps_->freeMapPointer);
    while (const auto page = map.next())
        withRoom_.insert(*page);
}

void RowSpace::setFreeMapBit(std::uint32_t page, bool hasRoom)
{
    if (!maps_)
        return;
    UsageMapEditor map(pages_, maps_->freeMapPointer);
    if (hasRoom)
        map.add(page);
    else
        map.remove(page);
}

std::uint32_t RowSpace::newPage()
{
    const std::uint32_t page = pages_.allocate();
    DataPageWriter::initPage(*pages_.modify(page), owner_);
    if (maps_)
        UsageMapEditor(pages_, maps_->usageMapPointer).add(page);
    setFreeMapBit(page, true);
    return page;
}

void RowSpace::makeCurrent(std::uint32_t page, bool mayHaveDead)
{
    current_ = page;
    currentHasDead_ = mayHaveDead;
}

std::optional<RowId> RowSpace::tryCurrent(std::span<const std::uint8_t> row, std::uint16_t flags)
{
    // Only the first dead row is tried. The flag drops once no dead row is left, so later rows go
    // straight to tryPage.
    if (currentHasDead_) {
        const MutablePage bytes = pages_.modify(current_);
        DataPage page(pages_.format(), *bytes);
        const auto dead = page.firstDeadRow();
        currentHasDead_ = dead.has_value();
        if (dead && page.replace(*dead, row, flags))
            return RowId{current_, *dead};
    }
    return tryPage(current_, row, flags);
}

std::optional<RowId> RowSpace::placeOnCurrent(std::span<const std::uint8_t> row, std::uint16_t flags)
{
    if (current_ == 0)
        return std::nullopt;
    return tryCurrent(row, flags);
}

RowId RowSpace::place(std::span<const std::uint8_t> row, std::uint16_t flags)
{
    if (current_ != 0) {
        if (const auto id = tryCurrent(row, flags))
            return *id;
        // The current page could not take the row, so it leaves the free-space map and stops being
        // current.
        setFreeMapBit(current_, false);
        makeCurrent(0, false);
    }
    if (!freeMapLoaded_)
        loadFreeMap();
    while (!withRoom_.empty()) {
        // It takes the highest page number first and erases it before the try, so a page is tried
        // once until it is reported again.
        const std::uint32_t page = *withRoom_.rbegin();
        withRoom_.erase(page);
        if (!ownsPage(page))
            continue;
        // Pages taken from the map may hold dead rows, so they are tried with dead-row reuse on.
        makeCurrent(page, true);
        if (const auto id = tryCurrent(row, flags))
            return *id;
        setFreeMapBit(page, false);
        makeCurrent(0, false);
    }
    makeCurrent(newPage(), false);
    if (const auto id = tryPage(current_, row, flags))
        return *id;
    // A new page holds no rows, so failing here means the row is bigger than a whole page.
    throw Error("a row of " + std::to_string(row.size()) + " bytes does not fit on an empty page");
}

bool RowSpace::roomFreed(std::uint32_t page)
{
    // The current page is tried again on the next place anyway; the flag makes that try look for
    // dead rows.
    if (page == current_) {
        currentHasDead_ = true;
        return true;
    }
    if (withRoom_.contains(page))
        return true;
    // Returning false lets a caller with several spaces, as LongValueRows has, offer the page to
    // the next one.
    if (!ownsPage(page))
        return false;
    withRoom_.insert(page);
    setFreeMapBit(page, true);
    return true;
}

void RowSpace::forget(std::uint32_t page)
{
    // The usage and free-space maps are not touched here.
    if (page == current_)
        makeCurrent(0, false);
    withRoom_.erase(page);
}

} // namespace accessdb
