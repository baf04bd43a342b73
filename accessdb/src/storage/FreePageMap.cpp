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
    if (*page <= RowId::fromPointer(mapPointer).page)
        throw Error(pages.path() + ": the file is damaged: its map of free pages lists page " + std::to_string(*page) +
                    (*page == 0 ? ", the file's header" : ", which holds that map") + "; nothing was written into it");
    pages.checkReuse(*page);
    map.remove(*page);
    searchFrom_ = *page + 1;
    return page;
}

// Pages past the window count as free to Jackcess (and, by its account, to Access), so the
// window is kept over the whole file, as Access keeps it.
void FreePageMap::appended(WritablePages &pages, std::uint32_t page)
{
    UsageMapEditor map(pages, mapPointer);
    map.extendInline(page, pages.pageCount());
    map.remove(page);
}

// The window never moves: moving it would leave pages of the file outside it.
void FreePageMap::give(WritablePages &pages, std::uint32_t page)
{
    UsageMapEditor map(pages, mapPointer);
    if (!map.reaches(page) && !map.extendInline(page, pages.pageCount()))
        return;
    map.add(page);
    searchFrom_ = std::min(searchFrom_, page);
}

void checkReleasable(const PageFile &pages, std::uint32_t page)
{
    if (page <= RowId::fromPointer(FreePageMap::mapPointer).page || page >= pages.pageCount())
        throw Error(pages.path() + ": page " + std::to_string(page) + " cannot be released");
}

} // namespace accessdb
