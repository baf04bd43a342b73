/*
 * Writes and maintains the page chains that hold table definitions. create splits a fresh encoding
 * over allocated pages. rewrite re-encodes onto the existing chain, reusing its pages in order and
 * releasing those left over. writeCounters patches the row count, next autonumber and each real
 * index's distinct-key count in place. extrasOf recovers the stored long-value map pointers and
 * refuses a definition whose stored bytes differ from its re-encoding, so a rewrite cannot drop
 * what the encoder does not write.
 */
#include "DefinitionPages.h"

#include "ByteWriter.h"

#include <accessdb/Bytes.h>

#include <algorithm>
#include <unordered_set>

namespace accessdb {

namespace {
constexpr std::size_t nextPageOffset = 4;
constexpr std::size_t lengthOffset = 8;
constexpr std::uint16_t endOfLongValueMaps = 0xFFFF;
// An entry is a 2-byte column number, then the usage and free map pointers as 4-byte integers.
constexpr std::size_t longValueMapEntrySize = 10;

// Reads the length field that an encoded definition carries at offset 8.
std::uint32_t storedLength(const std::vector<std::uint8_t> &bytes)
{
    return ByteView(bytes.data(), bytes.size()).u32(lengthOffset);
}
} // namespace

void DefinitionPages::create(const TableDef &definition, const TableDefExtras &extras)
{
    std::vector<std::uint32_t> numbers;
    const auto encoded = splitDefinition(*info_.format, encodeTableDef(*info_.format, definition, extras),
                                         definition.firstPage, [this] { return pages_.allocate(); }, numbers);
    for (std::size_t i = 0; i < encoded.size(); ++i)
        *pages_.modify(numbers[i]) = encoded[i];
}

void DefinitionPages::rewrite(const TableDef &definition, const TableDefExtras &extras)
{
    // Pages of the old chain are taken in order before new ones are allocated, and those left
    // over go back to the file.
    std::vector<std::uint32_t> old = chain(definition.firstPage);
    // firstPage is passed to the split itself, so handing out from old starts at old[1]. A chain
    // of 3 that now needs 2 pages reuses old[1] and releases old[2]; one that needs 4 reuses
    // old[1] and old[2] and allocates one more.
    std::size_t reused = 1;
    std::vector<std::uint32_t> numbers;
    const auto encoded = splitDefinition(*info_.format, encodeTableDef(*info_.format, definition, extras),
                                         definition.firstPage,
                                         [&] { return reused < old.size() ? old[reused++] : pages_.allocate(); }, numbers);
    for (std::size_t i = 0; i < encoded.size(); ++i)
        *pages_.modify(numbers[i]) = encoded[i];
    // reused stops at the count handed out, so only the pages beyond it go back.
    for (std::size_t i = reused; i < old.size(); ++i)
        pages_.release(old[i]);
}

void DefinitionPages::writeCounters(const TableDef &definition)
{
    // This runs for every row written: the usual case skips walking the chain.
    if (const MutablePage first = counterPage(definition)) {
        putCounters(definition, *first);
        return;
    }
    const Format &format = *info_.format;
    const std::vector<std::uint32_t> pages = chain(definition.firstPage);
    // Each counter goes through put, which may split its four bytes across two pages of the chain.
    put(pages, format.tdefRowCountOffset, definition.rowCount);
    put(pages, format.tdefAutoNumberOffset, definition.nextAutoNumber);
    for (const RealIndex &index : definition.realIndexes)
        put(pages, realIndexCountOffset(index), index.distinctKeys);
}

std::size_t DefinitionPages::realIndexCountOffset(const RealIndex &index) const
{
    const Format &format = *info_.format;
    // A real index's count sits in its entry of the real-index list, realIndexSkipBefore bytes
    // into that entry.
    return format.tdefRealIndexStart + index.number * format.tdefRealIndexEntrySize + format.realIndexSkipBefore;
}

MutablePage DefinitionPages::counterPage(const TableDef &definition)
{
    const Format &format = *info_.format;
    // end is one past the last byte of the highest 4-byte counter; when it is within the page
    // size, every counter lies on the first page.
    std::size_t end = std::max(format.tdefRowCountOffset, format.tdefAutoNumberOffset) + 4;
    for (const RealIndex &index : definition.realIndexes)
        end = std::max(end, realIndexCountOffset(index) + 4);
    return end <= format.pageSize ? pages_.modify(definition.firstPage) : nullptr;
}

void DefinitionPages::putCounters(const TableDef &definition, std::vector<std::uint8_t> &page) const
{
    const Format &format = *info_.format;
    ByteWriter first(page);
    // ByteWriter checks each offset, so a counter past the page throws instead of writing outside
    // it.
    first.u32(format.tdefRowCountOffset, definition.rowCount);
    first.u32(format.tdefAutoNumberOffset, definition.nextAutoNumber);
    for (const RealIndex &index : definition.realIndexes)
        first.u32(realIndexCountOffset(index), index.distinctKeys);
}

void DefinitionPages::release(std::uint32_t firstPage)
{
    // The chain is walked in full before any page is released, so a looped chain throws with
    // nothing freed.
    for (std::uint32_t number : chain(firstPage))
        pages_.release(number);
}

TableDefExtras DefinitionPages::baseExtras() const
{
    // Only the sort order is set, with no long-value maps.
    TableDefExtras extras;
    extras.sortOrder = info_.sortOrder;
    extras.sortOrderVersion = info_.sortOrderVersion;
    return extras;
}

// Without long-value maps an encoding ends with the list's terminator; the stored list starts at
// the same place, since the entries before it have the sizes the format gives them. An entry
// naming anything but a long-value column means the list is not where it was looked for.
std::vector<LongValueColumnMaps> DefinitionPages::longValueMaps(const TableDef &definition, const std::vector<std::uint8_t> &stored)
{
    // An encoding with no long-value maps ends with the 2-byte terminator, so its length minus 2
    // is where the stored list begins.
    const std::size_t listStart = storedLength(encodeTableDef(*info_.format, definition, baseExtras())) - 2;
    const ByteView view(stored.data(), stored.size());
    std::vector<LongValueColumnMaps> maps;
    // Entries of 10 bytes are read until the terminator; a stored list holding only the terminator
    // yields no maps.
    for (std::size_t at = listStart; view.u16(at) != endOfLongValueMaps; at += longValueMapEntrySize) {
        const Column *column = definition.columnByNumber(view.u16(at));
        if (column == nullptr || !column->isLongValue())
            throw Error("the definition of table \"" + definition.name + "\" has a layout this writer does not know");
        // The column number, then the usage map pointer at +2 and the free map pointer at +6.
        maps.push_back({view.u16(at), view.u32(at + 2), view.u32(at + 6)});
    }
    return maps;
}

std::vector<LongValueColumnMaps> DefinitionPages::longValueMaps(const TableDef &definition)
{
    return longValueMaps(definition, bytes(chain(definition.firstPage)));
}

TableDefExtras DefinitionPages::extrasOf(const TableDef &definition)
{
    const std::vector<std::uint8_t> stored = bytes(chain(definition.firstPage));
    TableDefExtras extras = baseExtras();
    extras.longValueMaps = longValueMaps(definition, stored);
    const std::vector<std::uint8_t> encoded = encodeTableDef(*info_.format, definition, extras);
    const std::uint32_t length = storedLength(encoded);
    // The comparison runs from the length field to the encoded length. The first eight bytes,
    // next-page pointer included, and whatever follows the definition on its last page are not
    // compared.
    if (storedLength(stored) != length ||
        !std::equal(encoded.begin() + lengthOffset, encoded.begin() + length, stored.begin() + lengthOffset))
        throw Error("the definition of table \"" + definition.name +
                    "\" holds details this writer does not keep, so it cannot be changed");
    return extras;
}

std::vector<std::uint32_t> DefinitionPages::chain(std::uint32_t firstPage)
{
    std::vector<std::uint32_t> numbers;
    std::unordered_set<std::uint32_t> seen;
    // The chain ends at a next-page pointer of 0.
    for (std::uint32_t number = firstPage; number != 0; number = PageFile::view(pages_.page(number)).u32(nextPageOffset)) {
        // A page seen twice means the pointers loop, and the walk would otherwise never end.
        if (!seen.insert(number).second)
            throw Error(pages_.path() + ": the definition pages of the table at page " + std::to_string(firstPage) +
                        " form a loop");
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<std::uint8_t> DefinitionPages::bytes(const std::vector<std::uint32_t> &chain)
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t number : chain) {
        const PageData page = pages_.page(number);
        // The first page is taken whole and later pages without their continuation header, so
        // offsets in the joined bytes match those of the encoding.
        const std::size_t skip = out.empty() ? 0 : info_.format->tdefContinuationHeader;
        out.insert(out.end(), page->begin() + static_cast<std::ptrdiff_t>(skip), page->end());
    }
    return out;
}

// A field at an offset of the definition's bytes, which continue after each page's header.
void DefinitionPages::put(const std::vector<std::uint32_t> &chain, std::size_t at, std::uint32_t value)
{
    const std::size_t pageSize = info_.format->pageSize;
    const std::size_t share = pageSize - info_.format->tdefContinuationHeader;
    // Written a byte at a time so that a field straddling a page boundary is split across the two
    // pages.
    for (std::size_t i = 0; i < 4; ++i, ++at) {
        const std::size_t page = at < pageSize ? 0 : 1 + (at - pageSize) / share;
        // Offsets past the first page map into later pages after their header: with a 4096-byte
        // page and an 8-byte header, offset 4100 is page 1, offset 12.
        const std::size_t offset = at < pageSize ? at : info_.format->tdefContinuationHeader + (at - pageSize) % share;
        // A chain too short for the offset throws; any bytes of the field written before that stay
        // written.
        if (page >= chain.size())
            throw Error(pages_.path() + ": the definition at page " + std::to_string(chain.front()) + " is truncated");
        ByteWriter(*pages_.modify(chain[page])).u8(offset, static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace accessdb
