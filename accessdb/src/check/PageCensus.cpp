#include "PageCensus.h"

#include "index/IndexPage.h"

#include <accessdb/UsageMap.h>

namespace accessdb::check {

namespace {
constexpr std::uint8_t kDataPageType = 0x01;
constexpr std::size_t kOwnerOffset = 4; // data and index pages name their table definition here
constexpr std::uint32_t kFreePageMap = 1u << 8; // row 0 of page 1
} // namespace

PageCensus::PageCensus(const std::shared_ptr<PageFile> &pages)
{
    const std::uint32_t pageCount = pages->pageCount();
    for (std::uint32_t number = 1; number < pageCount; ++number) {
        const PageData page = pages->page(number);
        const ByteView view = PageFile::view(page);
        const std::uint8_t type = view.u8(0);
        if (type == kDataPageType && holdsLiveRow(pages->format(), view))
            live_[view.u32(kOwnerOffset)].insert(number);
        else if (type == index::IndexPage::kLeafType || type == index::IndexPage::kNodeType)
            index_[view.u32(kOwnerOffset)].insert(number);
    }
    // The map also sets bits for pages beyond the end of the file: those are free to allocate.
    UsageMap freeMap(pages, kFreePageMap);
    while (const auto page = freeMap.next()) {
        if (*page >= pageCount)
            break;
        free_.insert(*page);
    }
}

const std::set<std::uint32_t> &PageCensus::livePages(std::uint32_t tablePage) const
{
    static const std::set<std::uint32_t> none;
    const auto found = live_.find(tablePage);
    return found == live_.end() ? none : found->second;
}

const std::set<std::uint32_t> &PageCensus::indexPages(std::uint32_t tablePage) const
{
    static const std::set<std::uint32_t> none;
    const auto found = index_.find(tablePage);
    return found == index_.end() ? none : found->second;
}

} // namespace accessdb::check
