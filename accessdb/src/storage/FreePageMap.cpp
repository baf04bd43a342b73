#include "storage/FreePageMap.h"

#include "storage/UsageMapEditor.h"

#include <accessdb/Error.h>

#include <algorithm>

namespace accessdb {

std::optional<std::uint32_t> FreePageMap::take(WritablePages &pages)
{
    UsageMapEditor map(pages, mapPointer);
    const std::optional<std::uint32_t> page = map.firstFrom(searchFrom_);
    if (!page || *page >= pages.pageCount()) {
        searchFrom_ = pages.pageCount();
        return std::nullopt;
    }
    map.remove(*page);
    searchFrom_ = *page + 1;
    return page;
}

void FreePageMap::appended(WritablePages &pages, std::uint32_t page)
{
    UsageMapEditor(pages, mapPointer).remove(page);
}

void FreePageMap::give(WritablePages &pages, std::uint32_t page)
{
    if (UsageMapEditor(pages, mapPointer).addWithoutConverting(page))
        searchFrom_ = std::min(searchFrom_, page);
}

void checkReleasable(const PageFile &pages, std::uint32_t page)
{
    if (page <= RowId::fromPointer(FreePageMap::mapPointer).page || page >= pages.pageCount())
        throw Error(pages.path() + ": page " + std::to_string(page) + " cannot be released");
}

} // namespace accessdb
