#include "IndexPage.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <string>

namespace accessdb::index {

namespace {

std::uint32_t bigEndian(ByteView bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes.u8(at + i);
    return value;
}

Error pageError(std::uint32_t number, const std::string &what)
{
    return Error("index page " + std::to_string(number) + ": " + what);
}

IndexEntry decodeEntry(ByteView full, bool leaf, std::uint32_t pageNumber)
{
    const std::size_t trailer =
        IndexPageLayout::kRowPointerSize + (leaf ? 0 : IndexPageLayout::kChildPointerSize);
    if (full.size() < trailer + 1)
        throw pageError(pageNumber, "an entry of " + std::to_string(full.size()) + " bytes is too short");
    IndexEntry entry;
    const std::size_t keySize = full.size() - trailer;
    entry.key.assign(full.data(), full.data() + keySize);
    entry.row.page = bigEndian(full, keySize, 3);
    entry.row.row = full.u8(keySize + 3);
    if (!leaf)
        entry.childPage = bigEndian(full, keySize + IndexPageLayout::kRowPointerSize, 4);
    return entry;
}

} // namespace

bool IndexEntry::operator<(const IndexEntry &other) const
{
    if (key != other.key)
        return std::lexicographical_compare(key.begin(), key.end(), other.key.begin(), other.key.end());
    if (row.page != other.row.page)
        return row.page < other.row.page;
    return row.row < other.row.row;
}

IndexPageLayout IndexPageLayout::of(const Format &format)
{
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
    const std::size_t prefixLength = bytes.uint(layout.prefixLength, layout.prefixLengthSize);
    page.prefixLength = prefixLength;

    // Bit n of the mask (low bit first) set: an entry ends n bytes after the first entry's start.
    const std::size_t start = layout.entriesStart();
    std::vector<std::uint8_t> prefix;
    std::size_t entryStart = 0;
    for (std::size_t bit = 0; bit < layout.maskSize * 8; ++bit) {
        if ((bytes.u8(layout.mask + bit / 8) & (1u << (bit % 8))) == 0)
            continue;
        if (start + bit > bytes.size())
            throw pageError(number, "an entry runs past the end of the page");
        const ByteView stored = bytes.sub(start + entryStart, bit - entryStart);
        std::vector<std::uint8_t> full(prefix);
        full.insert(full.end(), stored.data(), stored.data() + stored.size());
        page.entries.push_back(decodeEntry(ByteView(full.data(), full.size()), page.leaf, number));
        if (page.entries.size() == 1 && prefixLength > 0) {
            if (prefixLength > stored.size())
                throw pageError(number, "the shared prefix is longer than the first entry");
            prefix.assign(stored.data(), stored.data() + prefixLength);
        }
        entryStart = bit;
    }
    page.entryBytes = entryStart;
    return page;
}

} // namespace accessdb::index
