#include "table/LongValueRows.h"

#include "table/DataPage.h"

#include <algorithm>

namespace accessdb {

namespace {
constexpr std::size_t headerSize = 12;
constexpr std::uint32_t lengthMask = 0x3FFFFFFF;
constexpr std::uint8_t kindMask = 0xC0;
constexpr std::uint8_t inlineKind = 0x80;
constexpr std::uint8_t singleRowKind = 0x40;
constexpr std::uint8_t chainKind = 0x00;
constexpr std::size_t nextPointerSize = 4;
constexpr std::size_t rowOffsetSize = 2;
} // namespace

LongValueRows::LongValueRows(WritablePages &pages) : pages_(pages), space_(pages, DataPage::longValueOwner, std::nullopt) {}

LongValueRef LongValueRows::store(std::span<const std::uint8_t> bytes)
{
    const std::size_t maxRow = pages_.pageSize() - pages_.format().dataRowCountOffset - 2 * rowOffsetSize;
    if (bytes.size() <= maxRow)
        return {space_.place(bytes, 0).pointer(), true};
    // Parts are written last to first so that each knows where the next one went; every part
    // but the last fills a whole page.
    const std::size_t share = maxRow - nextPointerSize;
    const std::size_t parts = (bytes.size() + share - 1) / share;
    std::uint32_t next = 0;
    for (std::size_t part = parts; part-- > 0;) {
        const std::size_t start = part * share;
        const std::size_t size = std::min(share, bytes.size() - start);
        part_.resize(nextPointerSize + size);
        for (std::size_t i = 0; i < nextPointerSize; ++i)
            part_[i] = static_cast<std::uint8_t>(next >> (8 * i));
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), size, part_.begin() + nextPointerSize);
        next = space_.place(part_, 0).pointer();
    }
    return {next, false};
}

ByteView LongValueRows::liveRow(RowId id, PageData &holder)
{
    const std::string where = "long value part at page " + std::to_string(id.page) + " row " + std::to_string(id.row);
    if (id.page == 0 || id.page >= pages_.pageCount())
        throw Error(where + " lies outside the file");
    holder = pages_.page(id.page);
    const ByteView page = PageFile::view(holder);
    if (!DataPage::belongsTo(page, DataPage::longValueOwner))
        throw Error(where + " is not on a long-value page");
    const RowSlot slot = rowSlot(pages_.format(), page, id.row);
    if (slot.deleted)
        throw Error(where + " is deleted");
    return slot.bytes;
}

// Every part is checked before any is freed, so a damaged chain changes nothing.
std::vector<RowId> LongValueRows::partsOf(ByteView field)
{
    if (field.size() < headerSize)
        throw Error("long value header of " + std::to_string(field.size()) + " bytes is too short");
    const std::uint8_t kind = field.u8(3) & kindMask;
    const RowId first = RowId::fromPointer(field.u32(4));
    PageData holder;
    switch (kind) {
    case inlineKind:
        return {};
    case singleRowKind:
        liveRow(first, holder);
        return {first};
    case chainKind: {
        std::vector<RowId> parts;
        std::size_t remaining = field.u32(0) & lengthMask;
        std::uint64_t partsLeft = std::uint64_t(pages_.pageCount()) * 256;
        for (RowId next = first; remaining > 0;) {
            if (next.page == 0 || partsLeft-- == 0)
                throw Error("long value chain ends " + std::to_string(remaining) + " bytes short");
            const ByteView row = liveRow(next, holder);
            parts.push_back(next);
            remaining -= std::min(remaining, row.from(nextPointerSize).size());
            next = RowId::fromPointer(row.u32(0));
        }
        return parts;
    }
    default:
        throw Error("long value has an unknown kind " + std::to_string(kind));
    }
}

void LongValueRows::free(ByteView field)
{
    for (const RowId part : partsOf(field)) {
        const MutablePage page = pages_.modify(part.page);
        DataPage(pages_.format(), *page).kill(part.row);
        space_.roomFreed(part.page);
    }
}

} // namespace accessdb
