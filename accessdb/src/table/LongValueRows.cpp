#include "table/LongValueRows.h"

#include "LongValueLayout.h"
#include "storage/UsageMapEditor.h"
#include "table/Borrowed.h"
#include "table/DataPage.h"

#include <accessdb/UsageMap.h>

#include <algorithm>
#include <set>

namespace accessdb {

namespace {
using namespace longvalue;
constexpr std::size_t nextPointerSize = 4;
constexpr std::size_t rowOffsetSize = 2;

// Access files may record maps whose rows are missing (readers pass over them); a column with
// such maps is treated as one without.
bool readable(WritablePages &pages, const LongValueColumnMaps &maps)
{
    try {
        UsageMap(borrowed<PageFile>(pages), maps.usageMapPointer);
        UsageMap(borrowed<PageFile>(pages), maps.freeMapPointer);
        return true;
    } catch (const Error &) {
        return false;
    }
}
} // namespace

LongValueRows::LongValueRows(WritablePages &pages, const TableDef &definition)
    : pages_(pages), unmapped_(pages, DataPage::longValueOwner, std::nullopt)
{
    for (const LongValueColumnMaps &maps : definition.longValueMaps) {
        if (!readable(pages, maps))
            continue;
        maps_.push_back(maps);
        mapped_.try_emplace(maps.columnNumber, pages, DataPage::longValueOwner,
                            PageMaps{maps.usageMapPointer, maps.freeMapPointer});
    }
}

void LongValueRows::reset()
{
    unmapped_.reset();
    for (auto &[column, space] : mapped_)
        space.reset();
}

RowSpace &LongValueRows::spaceFor(const Column &column)
{
    const auto found = mapped_.find(column.number);
    return found == mapped_.end() ? unmapped_ : found->second;
}

LongValueRef LongValueRows::store(const Column &column, std::span<const std::uint8_t> bytes)
{
    RowSpace &space = spaceFor(column);
    const std::size_t maxRow = pages_.pageSize() - pages_.format().dataRowCountOffset - 2 * rowOffsetSize;
    if (bytes.size() <= maxRow)
        return {space.place(bytes, 0).pointer(), true};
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
        next = space.place(part_, 0).pointer();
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
        ChainParts visited;
        for (RowId next = first; remaining > 0;) {
            if (next.page == 0)
                throw Error("long value chain ends " + std::to_string(remaining) + " bytes short");
            visited.visit(next.pointer());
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

// A mapped page's room goes to the column whose maps list it; pages no map lists are shared.
void LongValueRows::roomFreed(std::uint32_t page)
{
    for (auto &[column, space] : mapped_)
        if (space.roomFreed(page))
            return;
    unmapped_.roomFreed(page);
}

// A released page may serve any other object next, so no map may still list it.
void LongValueRows::unlistAndRelease(std::uint32_t page)
{
    for (const LongValueColumnMaps &maps : maps_) {
        UsageMapEditor(pages_, maps.usageMapPointer).remove(page);
        UsageMapEditor(pages_, maps.freeMapPointer).remove(page);
    }
    unmapped_.forget(page);
    for (auto &[column, space] : mapped_)
        space.forget(page);
    pages_.release(page);
}

void LongValueRows::free(ByteView field)
{
    std::set<std::uint32_t> touched;
    for (const RowId part : partsOf(field)) {
        DataPage(pages_.format(), *pages_.modify(part.page)).kill(part.row);
        touched.insert(part.page);
    }
    for (const std::uint32_t page : touched) {
        if (DataPage(pages_.format(), *pages_.modify(page)).hasLiveRows())
            roomFreed(page);
        else
            unlistAndRelease(page);
    }
}

void LongValueRows::releaseAll(const std::vector<std::vector<std::uint8_t>> &fields)
{
    std::map<std::uint32_t, std::set<std::uint16_t>> parts; // by page
    for (const auto &field : fields)
        for (const RowId part : partsOf(ByteView(field.data(), field.size())))
            parts[part.page].insert(part.row);
    // Pages the maps list without parts of live values on them hold only freed rows, unless the
    // map is stale and the page serves another table by now: the check below tells.
    for (const LongValueColumnMaps &maps : maps_)
        for (UsageMap map(borrowed<PageFile>(pages_), maps.usageMapPointer); const auto page = map.next();)
            if (*page < pages_.pageCount() && DataPage::belongsTo(PageFile::view(pages_.page(*page)), DataPage::longValueOwner))
                parts.try_emplace(*page);
    for (const auto &[number, rows] : parts) {
        const MutablePage bytes = pages_.modify(number);
        DataPage page(pages_.format(), *bytes);
        bool onlyOurs = true;
        for (std::uint16_t row = 0; row < page.rowCount() && onlyOurs; ++row)
            onlyOurs = (page.flags(row) & DataPage::deadFlags) == DataPage::deadFlags || rows.contains(row);
        if (onlyOurs) {
            pages_.release(number);
            continue;
        }
        for (const std::uint16_t row : rows)
            page.kill(row);
    }
    reset();
}

} // namespace accessdb
