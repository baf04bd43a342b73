#include "table/RowSpace.h"

#include "storage/UsageMapEditor.h"
#include "table/DataPage.h"
#include "write/DataPageWriter.h"

#include <accessdb/UsageMap.h>

#include <memory>

namespace accessdb {

namespace {
constexpr std::uint8_t dataPageType = 0x01;
constexpr std::size_t ownerOffset = 4;
} // namespace

RowSpace::RowSpace(WritablePages &pages, std::uint32_t owner, std::optional<PageMaps> maps)
    : pages_(pages), owner_(owner), maps_(maps)
{
}

void RowSpace::reset()
{
    current_ = 0;
    withRoom_.clear();
    freeMapLoaded_ = false;
}

std::optional<RowId> RowSpace::tryPage(std::uint32_t page, std::span<const std::uint8_t> row, std::uint16_t flags)
{
    const MutablePage bytes = pages_.modify(page);
    if (const auto slot = DataPage(pages_.format(), *bytes).add(row, flags))
        return RowId{page, *slot};
    return std::nullopt;
}

// Free-space maps of files written elsewhere may list pages that are no longer the owner's.
bool RowSpace::ownsPage(std::uint32_t page)
{
    if (page == 0 || page >= pages_.pageCount())
        return false;
    const ByteView view = PageFile::view(pages_.page(page));
    return view.u8(0) == dataPageType && view.u32(ownerOffset) == owner_;
}

void RowSpace::loadFreeMap()
{
    freeMapLoaded_ = true;
    if (!maps_)
        return;
    // The reader's map takes shared ownership; the pages outlive this call.
    UsageMap map(std::shared_ptr<PageFile>(std::shared_ptr<PageFile>(), &pages_), maps_->freeMapPointer);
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

RowId RowSpace::place(std::span<const std::uint8_t> row, std::uint16_t flags)
{
    if (current_ != 0) {
        if (const auto id = tryPage(current_, row, flags))
            return *id;
        setFreeMapBit(current_, false);
        current_ = 0;
    }
    if (!freeMapLoaded_)
        loadFreeMap();
    while (!withRoom_.empty()) {
        const std::uint32_t page = *withRoom_.rbegin();
        withRoom_.erase(page);
        if (!ownsPage(page))
            continue;
        if (const auto id = tryPage(page, row, flags)) {
            current_ = page;
            return *id;
        }
        setFreeMapBit(page, false);
    }
    current_ = newPage();
    if (const auto id = tryPage(current_, row, flags))
        return *id;
    throw Error("a row of " + std::to_string(row.size()) + " bytes does not fit on an empty page");
}

void RowSpace::roomFreed(std::uint32_t page)
{
    if (page == current_ || !withRoom_.insert(page).second)
        return;
    setFreeMapBit(page, true);
}

} // namespace accessdb
