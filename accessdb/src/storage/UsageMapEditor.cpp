/*
 * Edits a usage map row in place through WritablePages. Every read re-locates the row with row(),
 * so no state is held between calls. An inline row holds a start page and a bitmap, and each bit
 * marks a page from that start. A reference row holds four-byte slots, each naming a bitmap page
 * that covers pagesPerBitmap() pages. add() first tries the inline window and may move it. If it
 * cannot, the row is converted in place to a reference map, and bitmap pages are allocated there
 * as slots are first used.
 */
#include "storage/UsageMapEditor.h"

#include "table/DataPage.h"

#include <accessdb/Error.h>
#include <accessdb/UsageMap.h>

#include <algorithm>
#include <bit>

namespace accessdb {

namespace {
constexpr std::uint8_t inlineKind = 0x00;
constexpr std::uint8_t referenceKind = 0x01;
constexpr std::size_t inlineBitmapStart = 5; // kind, start page
constexpr std::size_t referenceSlotStart = 1;
constexpr std::uint8_t bitmapPageType = 0x05;
constexpr std::size_t bitmapPageHeader = 4;

void writeU32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
{
    // Writes the value in little-endian order.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void setBit(std::uint8_t *bitmap, std::size_t bit, bool on)
{
    // Bits are numbered from the least significant bit of each byte, so bit 10 is mask 0x04 of
    // byte 1.
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    if (on)
        bitmap[bit / 8] |= mask;
    else
        bitmap[bit / 8] &= static_cast<std::uint8_t>(~mask);
}

// The first set bit at or after from in a bitmap of the given bytes.
std::optional<std::size_t> firstSetBit(const std::uint8_t *bitmap, std::size_t bytes, std::size_t from)
{
    for (std::size_t byte = from / 8; byte < bytes; ++byte) {
        unsigned value = bitmap[byte];
        // Masks off the bits below from in its first byte. For from 10, bits 8 and 9 of byte 1 are
        // ignored.
        if (byte == from / 8)
            value &= ~0u << (from % 8);
        if (value != 0)
            return byte * 8 + static_cast<std::size_t>(std::countr_zero(value));
    }
    return std::nullopt;
}
} // namespace

UsageMapEditor::UsageMapEditor(WritablePages &pages, std::uint32_t mapPointer)
    : pages_(pages), mapPage_(RowId::fromPointer(mapPointer).page), mapRow_(RowId::fromPointer(mapPointer).row)
{
}

std::uint32_t UsageMapEditor::pagesPerBitmap() const
{
    // For a 4096-byte page, a bitmap page covers (4096 - 4) * 8 = 32736 pages.
    return (pages_.pageSize() - static_cast<std::uint32_t>(bitmapPageHeader)) * 8;
}

std::uint32_t UsageMapEditor::Row::u32(std::size_t at) const
{
    return ByteView(data->data() + offset, size).u32(at);
}

UsageMapEditor::Row UsageMapEditor::row(bool forChange)
{
    Row found;
    if (forChange) {
        // Fetching through modify() puts the page into the transaction, so found.page is only set
        // for changes.
        found.page = pages_.modify(mapPage_);
        found.data = found.page;
    } else {
        found.data = pages_.page(mapPage_);
    }
    const ByteView view = PageFile::view(found.data);
    const RowSlot slot = rowSlot(pages_.format(), view, mapRow_);
    // A row shorter than five bytes cannot hold the kind byte and the start page that every
    // reading below relies on.
    if (slot.deleted || slot.bytes.size() < inlineBitmapStart)
        throw Error(pages_.path() + ": usage map at page " + std::to_string(mapPage_) + " row " +
                    std::to_string(mapRow_) + " is missing or too short");
    // The offset is measured from the start of the page, so it stays valid against either buffer.
    found.offset = static_cast<std::size_t>(slot.bytes.data() - view.data());
    found.size = slot.bytes.size();
    if (found.kind() != inlineKind && found.kind() != referenceKind)
        throw Error(pages_.path() + ": usage map at page " + std::to_string(mapPage_) + " has an unknown kind " +
                    std::to_string(found.kind()));
    return found;
}

bool UsageMapEditor::isInline()
{
    return row(false).kind() == inlineKind;
}

bool UsageMapEditor::contains(std::uint32_t page)
{
    const std::optional<std::uint32_t> first = firstFrom(page);
    return first && *first == page;
}

void UsageMapEditor::add(std::uint32_t page)
{
    // setInline() returns false only when the page lies outside the window and the window cannot
    // move. The map is still inline at that point, so setReference() converts nothing. It either
    // lists the page in the reference map or throws.
    if (isInline() && setInline(page, true, true))
        return;
    setReference(page, true);
}

bool UsageMapEditor::reaches(std::uint32_t page)
{
    const Row found = row(false);
    if (found.kind() == referenceKind)
        return referenceSlotStart + 4 * (std::size_t(page / pagesPerBitmap()) + 1) <= found.size;
    const std::uint32_t start = found.u32(1);
    return page >= start && page - start < std::uint64_t(found.size - inlineBitmapStart) * 8;
}

bool UsageMapEditor::extendInline(std::uint32_t page, std::uint32_t listFrom)
{
    const Row found = row(false);
    if (found.kind() != inlineKind || page < found.u32(1))
        return false;
    if (reaches(page))
        return true;
    const std::uint64_t start = found.u32(1);
    const std::size_t oldBytes = found.size - inlineBitmapStart;
    // With start 0, a 64-byte bitmap and page 600, needed is 76 bytes, which rounds up to 96. Bits
    // 512 to 767 are newly reached, and with listFrom 700, bits 700 to 767 are set.
    const std::size_t needed = static_cast<std::size_t>((page - start) / 8 + 1);
    const std::size_t newBytes = (needed + growthBytes - 1) / growthBytes * growthBytes;
    std::vector<std::uint8_t> bytes(inlineBitmapStart + newBytes, 0);
    std::copy_n(found.data->begin() + static_cast<std::ptrdiff_t>(found.offset), found.size, bytes.begin());
    // Bits below the old end keep their state. New bits are set only from listFrom on.
    for (std::uint64_t bit = std::max<std::uint64_t>(oldBytes * 8, listFrom > start ? listFrom - start : 0);
         bit < newBytes * 8; ++bit)
        setBit(bytes.data() + inlineBitmapStart, static_cast<std::size_t>(bit), true);
    const MutablePage mapPage = pages_.modify(mapPage_);
    DataPage dataPage(pages_.format(), *mapPage);
    // The row is rebuilt in a new buffer and replaced whole, keeping its flags. A false result
    // from replace() means the page had no room for it.
    return dataPage.replace(mapRow_, bytes, dataPage.flags(mapRow_));
}

void UsageMapEditor::remove(std::uint32_t page)
{
    if (!contains(page))
        return;
    if (isInline())
        setInline(page, false, false);
    else
        setReference(page, false);
}

std::optional<std::uint32_t> UsageMapEditor::firstFrom(std::uint32_t from)
{
    const Row found = row(false);
    return found.kind() == inlineKind ? firstInline(found, from) : firstReference(found, from);
}

std::vector<std::uint32_t> UsageMapEditor::pages()
{
    std::vector<std::uint32_t> listed;
    // Stops after UINT32_MAX so that *page + 1 does not wrap back to zero.
    for (auto page = firstFrom(0); page; page = *page == UINT32_MAX ? std::nullopt : firstFrom(*page + 1))
        listed.push_back(*page);
    return listed;
}

std::optional<std::uint32_t> UsageMapEditor::firstInline(const Row &found, std::uint32_t from) const
{
    const std::uint64_t start = found.u32(1);
    const std::size_t bytes = found.size - inlineBitmapStart;
    const std::uint8_t *bitmap = found.data->data() + found.offset + inlineBitmapStart;
    const std::uint64_t skip = from > start ? from - start : 0;
    if (skip >= bytes * 8)
        return std::nullopt;
    const auto bit = firstSetBit(bitmap, bytes, static_cast<std::size_t>(skip));
    // The guard keeps a bit past the 32-bit page range from being returned.
    if (!bit || start + *bit > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(start + *bit);
}

// Sets or clears the page's bit of an inline map; when the page lies outside the window, moves
// the window if that loses no listed page, else converts (when allowed). False: not recorded.
bool UsageMapEditor::setInline(std::uint32_t page, bool on, bool mayConvert)
{
    Row found = row(true);
    const std::uint32_t start = found.u32(1);
    const std::uint64_t bits = std::uint64_t(found.size - inlineBitmapStart) * 8;
    // The unsigned subtraction runs only once page is at least start, so it cannot wrap.
    if (page >= start && page - start < bits) {
        setBit(found.page->data() + found.offset + inlineBitmapStart, page - start, on);
        return true;
    }
    if (!on)
        return true; // outside the window nothing is listed
    std::vector<std::uint32_t> listed = pages();
    const std::uint32_t low = listed.empty() ? page : std::min(listed.front(), page);
    const std::uint32_t high = listed.empty() ? page : std::max(listed.back(), page);
    // For example, with a 512-bit window, listed pages from 100 to 300 and a new page 50, the span
    // is 250 pages. The window then moves to start at 50.
    if (std::uint64_t(high) - low < bits) {
        listed.push_back(page);
        rewriteInline(low, listed);
        return true;
    }
    if (!mayConvert)
        return false;
    convertToReference();
    setReference(page, true);
    return true;
}

void UsageMapEditor::rewriteInline(std::uint32_t start, const std::vector<std::uint32_t> &listed)
{
    Row found = row(true);
    std::vector<std::uint8_t> &bytes = *found.page;
    // Clears the start page and the bitmap, but not the kind byte, before writing the new start
    // and listed bits.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(found.offset + 1),
              bytes.begin() + static_cast<std::ptrdiff_t>(found.offset + found.size), std::uint8_t{0});
    writeU32(bytes, found.offset + 1, start);
    for (std::uint32_t page : listed)
        setBit(bytes.data() + found.offset + inlineBitmapStart, page - start, true);
}

// The row keeps its size: its bytes after the kind become bitmap page slots.
void UsageMapEditor::convertToReference()
{
    // The listed pages are read before the bytes are overwritten, because the inline bitmap is
    // lost once the kind changes.
    const std::vector<std::uint32_t> listed = pages();
    Row found = row(true);
    std::vector<std::uint8_t> &bytes = *found.page;
    bytes[found.offset] = referenceKind;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(found.offset + 1),
              bytes.begin() + static_cast<std::ptrdiff_t>(found.offset + found.size), std::uint8_t{0});
    for (std::uint32_t page : listed)
        setReference(page, true);
}

void UsageMapEditor::setReference(std::uint32_t page, bool on)
{
    // Each page maps to one slot and one bit: the slot is the page divided by pagesPerBitmap(),
    // and the bit is the remainder.
    const std::size_t slot = page / pagesPerBitmap();
    const std::size_t slotOffset = referenceSlotStart + 4 * slot;
    Row found = row(false);
    if (slotOffset + 4 > found.size) {
        if (!on)
            return;
        throw Error(pages_.path() + ": the usage map at page " + std::to_string(mapPage_) +
                    " cannot list page " + std::to_string(page) + ": its row has too few bitmap slots");
    }
    std::uint32_t bitmapNumber = found.u32(slotOffset);
    if (!UsageMap::namesBitmapPage(bitmapNumber)) {
        if (!on)
            return;
        // A slot that names no bitmap page gets a newly allocated one.
        bitmapNumber = pages_.allocate();
        const MutablePage bitmap = pages_.modify(bitmapNumber);
        (*bitmap)[0] = bitmapPageType;
        (*bitmap)[1] = 0x01;
        // The row was fetched read-only above, so it is fetched again for change before the slot
        // is written.
        found = row(true);
        writeU32(*found.page, found.offset + slotOffset, bitmapNumber);
    }
    const MutablePage bitmap = pages_.modify(bitmapNumber);
    // Guards against a slot that names a page of another kind, which would otherwise be written
    // into.
    if ((*bitmap)[0] != bitmapPageType)
        throw Error(pages_.path() + ": page " + std::to_string(bitmapNumber) +
                    " is listed in a usage map but is not a bitmap page");
    setBit(bitmap->data() + bitmapPageHeader, page % pagesPerBitmap(), on);
}

std::optional<std::uint32_t> UsageMapEditor::firstReference(const Row &found, std::uint32_t from)
{
    const std::size_t slots = (found.size - referenceSlotStart) / 4;
    const std::uint32_t perBitmap = pagesPerBitmap();
    // The search starts at the slot covering from and skips slots that name no bitmap page.
    for (std::size_t slot = from / perBitmap; slot < slots; ++slot) {
        const std::uint32_t bitmapNumber = found.u32(referenceSlotStart + 4 * slot);
        if (!UsageMap::namesBitmapPage(bitmapNumber))
            continue;
        const PageData bitmap = pages_.page(bitmapNumber);
        const std::uint64_t base = std::uint64_t(slot) * perBitmap;
        // Only the first slot searched starts partway in. Every later slot is searched from bit 0.
        const std::size_t fromBit = from > base ? from - base : 0;
        const auto bit = firstSetBit(bitmap->data() + bitmapPageHeader, bitmap->size() - bitmapPageHeader, fromBit);
        if (bit && base + *bit <= UINT32_MAX)
            return static_cast<std::uint32_t>(base + *bit);
    }
    return std::nullopt;
}

} // namespace accessdb
