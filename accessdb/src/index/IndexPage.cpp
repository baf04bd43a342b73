/*
 * Decodes the raw bytes of one index page into an IndexPage. It picks the header offsets for the
 * file's version and copies the header fields. It then walks the bitmask, where each set bit marks
 * where an entry ends, and puts back in front of each later entry the prefix it shares with the
 * first. decodeEntry splits each entry into its key and trailing pointers. Any malformed input
 * throws a pageError that names the page.
 */
#include "IndexPage.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <bit>
#include <string>

namespace accessdb::index {

namespace {

Error pageError(std::uint32_t number, const std::string &what)
{
    return Error("index page " + std::to_string(number) + ": " + what);
}

// `full` is the whole entry with its prefix restored. The key is whatever comes before the last 4
// bytes (leaves) or the last 8 bytes (intermediate pages). For example, a 7-byte leaf entry has a
// 3-byte key followed by the row pointer.
IndexEntry decodeEntry(const std::vector<std::uint8_t> &full, bool leaf, std::uint32_t pageNumber)
{
    const std::size_t trailer =
        IndexPageLayout::kRowPointerSize + (leaf ? 0 : IndexPageLayout::kChildPointerSize);
    // The +1 requires at least one key byte, since every encoded value starts with a flag byte.
    if (full.size() < trailer + 1)
        throw pageError(pageNumber, "an entry of " + std::to_string(full.size()) + " bytes is too short");
    const std::size_t keySize = full.size() - trailer;
    const std::uint8_t *pointer = full.data() + keySize;
    IndexEntry entry;
    entry.key.assign(full.data(), pointer);
    // The row page is 3 bytes, big-endian, and the row number is the fourth byte.
    entry.row.page = static_cast<std::uint32_t>(pointer[0]) << 16 | static_cast<std::uint32_t>(pointer[1]) << 8 | pointer[2];
    entry.row.row = pointer[3];
    if (!leaf)
        entry.childPage = static_cast<std::uint32_t>(pointer[4]) << 24 | static_cast<std::uint32_t>(pointer[5]) << 16 |
                          static_cast<std::uint32_t>(pointer[6]) << 8 | pointer[7];
    return entry;
}

} // namespace

bool IndexEntry::operator<(const IndexEntry &other) const
{
    // When one key is a prefix of another, the shorter key sorts first. Row pointers only break
    // ties between equal keys.
    if (key != other.key)
        return std::lexicographical_compare(key.begin(), key.end(), other.key.begin(), other.key.end());
    if (row.page != other.row.page)
        return row.page < other.row.page;
    return row.row < other.row.row;
}

IndexPageLayout IndexPageLayout::of(const Format &format)
{
    // The values fill the layout's fields in declaration order, from prev through maskSize.
    if (format.version == FileVersion::Jet3)
        return {8, 12, 16, 20, 1, 21, 22, 226};
    return {12, 16, 20, 24, 2, 26, 27, 453};
}

IndexPage IndexPage::read(const Format &format, ByteView bytes, std::uint32_t number)
{
    const IndexPageLayout layout = IndexPageLayout::of(format);
    IndexPage page;
    page.number = number;
    const std::uint8_t type = bytes.u8(0);
    if (type != kNodeType && type != kLeafType)
        throw pageError(number, "page type " + std::to_string(type) + " is not an index page");
    page.leaf = type == kLeafType;
    page.tablePage = bytes.u32(IndexPageLayout::kOwner);
    page.prevPage = bytes.u32(layout.prev);
    page.nextPage = bytes.u32(layout.next);
    page.tailPage = bytes.u32(layout.tail);
    // The prefix length is one or two bytes wide, depending on the layout.
    const std::size_t prefixLength = bytes.uint(layout.prefixLength, layout.prefixLengthSize);
    page.prefixLength = prefixLength;

    // Bit n of the mask (low bit first) set: an entry ends n bytes after the first entry's start.
    // Mask bytes are read whole, so that the empty rest of a page costs little.
    const std::size_t start = layout.entriesStart();
    const ByteView mask = bytes.sub(layout.mask, layout.maskSize);
    std::size_t count = 0;
    // Counting the set bits first lets the entry vector be reserved once.
    for (std::size_t at = 0; at < layout.maskSize; ++at)
        count += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(mask.u8(at))));
    page.entries.reserve(count);
    std::vector<std::uint8_t> prefix;
    std::vector<std::uint8_t> full; // the entry with the prefix restored; reused
    std::size_t entryStart = 0;
    for (std::size_t at = 0; at < layout.maskSize; ++at) {
        // `bits &= bits - 1` clears the lowest set bit, so each pass handles one entry end. For
        // example, mask byte 1 holding 0x04 gives bit 1*8+2 = 10, so that entry spans from the
        // previous end up to offset 10.
        for (unsigned bits = mask.u8(at); bits != 0; bits &= bits - 1) {
            const std::size_t bit = at * 8 + static_cast<std::size_t>(std::countr_zero(bits));
            if (start + bit > bytes.size())
                throw pageError(number, "an entry runs past the end of the page");
            const ByteView stored = bytes.sub(start + entryStart, bit - entryStart);
            // For the first entry the prefix is still empty, so its stored bytes are its whole
            // entry.
            full.assign(prefix.begin(), prefix.end());
            full.insert(full.end(), stored.data(), stored.data() + stored.size());
            page.entries.push_back(decodeEntry(full, page.leaf, number));
            // Only the first entry is stored whole, so the shared prefix is copied from its stored
            // bytes.
            if (page.entries.size() == 1 && prefixLength > 0) {
                if (prefixLength > stored.size())
                    throw pageError(number, "the shared prefix is longer than the first entry");
                prefix.assign(stored.data(), stored.data() + prefixLength);
            }
            entryStart = bit;
        }
    }
    // The last entry's end marks where the stored entries stop; it stays 0 when the mask is empty.
    page.entryBytes = entryStart;
    return page;
}

} // namespace accessdb::index
