/*
 * Allocates a page and writes onto it the header of an index leaf that has no entries, owned by
 * the given table page.
 */
#include "EmptyIndexRoot.h"

#include "ByteWriter.h"
#include "index/IndexPage.h"

namespace accessdb {

namespace {
constexpr std::size_t freeSpaceOffset = 2;
} // namespace

std::uint32_t newEmptyIndexRoot(WritablePages &pages, std::uint32_t tablePage)
{
    const index::IndexPageLayout layout = index::IndexPageLayout::of(pages.format());
    const std::uint32_t number = pages.allocate();
    const MutablePage page = pages.modify(number);
    ByteWriter writer(*page);
    writer.u8(0, index::IndexPage::kLeafType);
    writer.u8(1, 0x01);
    // With no entries yet, the free space is the whole area from where entries begin to the end of
    // the page.
    writer.u16(freeSpaceOffset, static_cast<std::uint16_t>(page->size() - layout.entriesStart()));
    writer.u32(index::IndexPageLayout::kOwner, tablePage);
    return number;
}

} // namespace accessdb
