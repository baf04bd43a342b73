/*
 * Encodes an IndexPage back into page bytes. It leaves out the key prefix that every entry shares,
 * fails if the entries exceed the space after the header and mask, and writes the header, the
 * entries and the end-of-entry bitmask. encode records the chosen prefix and stored size in the
 * page. tryAppend relies on both to write one new last entry straight after the existing bytes
 * without re-encoding. The constructor refuses Jet 3 formats, so only the later layout is ever
 * written.
 */
#include "IndexPageEncoder.h"

#include "write/ByteWriter.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <string>

namespace accessdb::index {

namespace {

// Access writes 0x01 in the byte after the page type of every index page.
constexpr std::uint8_t kPageMark = 0x01;

// Writes the low `size` bytes of value, most significant first. For example, 0x012345 with size 3
// gives 01 23 45.
void appendBigEndian(std::vector<std::uint8_t> &out, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * (size - 1 - i))));
}

std::uint8_t *putBigEndian(std::uint8_t *at, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        *at++ = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    return at;
}

// Counts the equal leading bytes, bounded by the shorter key.
std::size_t commonPrefix(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    const auto end = a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    return static_cast<std::size_t>(std::mismatch(a.begin(), end, b.begin()).first - a.begin());
}

// `end` is measured from the start of the entries. Offset 10 sets bit 2 of mask byte 1, the
// inverse of how IndexPage::read reads the mask.
void markEnd(std::span<std::uint8_t> page, std::size_t mask, std::size_t end)
{
    page[mask + end / 8] = static_cast<std::uint8_t>(page[mask + end / 8] | (1u << (end % 8)));
}

} // namespace

// capacity_ is the number of bytes left for entries once the header and mask are taken.
IndexPageEncoder::IndexPageEncoder(const Format &format)
    : layout_(IndexPageLayout::of(format)), pageSize_(format.pageSize),
      capacity_(format.pageSize - layout_.entriesStart())
{
    if (format.version == FileVersion::Jet3)
        throw Error("writing Jet 3 indexes is not supported");
}

// Key bytes, then 4 bytes of row pointer, plus 4 more bytes of child pointer on intermediate
// pages.
std::size_t IndexPageEncoder::entrySize(const IndexEntry &entry, bool leaf)
{
    return entry.key.size() + IndexPageLayout::kRowPointerSize + (leaf ? 0 : IndexPageLayout::kChildPointerSize);
}

void IndexPageEncoder::appendEntry(std::vector<std::uint8_t> &out, const IndexEntry &entry, bool leaf)
{
    out.insert(out.end(), entry.key.begin(), entry.key.end());
    appendBigEndian(out, entry.row.page, 3);
    out.push_back(static_cast<std::uint8_t>(entry.row.row));
    if (!leaf)
        appendBigEndian(out, entry.childPage, 4);
}

// In key order the first and last keys share the least, but a damaged page read back need not be
// in order: every key is asked, so that the prefix lies within each one.
std::size_t IndexPageEncoder::sharedPrefix(std::span<const IndexEntry> entries)
{
    if (entries.size() < 2)
        return 0;
    std::size_t prefix = commonPrefix(entries.front().key, entries.back().key);
    for (const IndexEntry &entry : entries.subspan(1, entries.size() - 2))
        prefix = std::min(prefix, commonPrefix(entries.front().key, entry.key));
    return prefix;
}

std::size_t IndexPageEncoder::storedSize(std::span<const IndexEntry> entries, bool leaf)
{
    std::size_t size = 0;
    for (const IndexEntry &entry : entries)
        size += entrySize(entry, leaf);
    // Every entry after the first drops the prefix. For example, three leaf entries with 6-byte
    // keys sharing 4 bytes take 30 - 4*2 = 22 bytes.
    return entries.empty() ? 0 : size - sharedPrefix(entries) * (entries.size() - 1);
}

void IndexPageEncoder::encode(IndexPage &page, std::uint32_t tablePage, std::span<std::uint8_t> out) const
{
    const std::size_t prefix = sharedPrefix(page.entries);
    const std::size_t size = storedSize(page.entries, page.leaf);
    // The size check throws before `out` is touched, so the caller's buffer is left unchanged.
    if (size > capacity_)
        throw Error("index page " + std::to_string(page.number) + ": " + std::to_string(size) +
                    " bytes of entries do not fit on a page");

    // Zeroing the page first clears any stale mask bits and leftover bytes from the page's earlier
    // contents.
    std::fill(out.begin(), out.end(), 0);
    ByteWriter writer(out);
    writer.u8(0, page.leaf ? IndexPage::kLeafType : IndexPage::kNodeType);
    writer.u8(1, kPageMark);
    // Offset 2 holds the free space left for entries.
    writer.u16(2, static_cast<std::uint16_t>(capacity_ - size));
    writer.u32(IndexPageLayout::kOwner, tablePage);
    writer.u32(layout_.prev, page.prevPage);
    writer.u32(layout_.next, page.nextPage);
    writer.u32(layout_.tail, page.tailPage);
    // This field is written as two bytes, which matches the only layout the constructor accepts.
    writer.u16(layout_.prefixLength, static_cast<std::uint16_t>(prefix));
    writer.u8(layout_.nodeMark, page.leaf ? 0 : 1);
    // The prefix lies within every key, so leaving it out only shortens the key part.
    std::uint8_t *at = out.data() + layout_.entriesStart();
    for (std::size_t i = 0; i < page.entries.size(); ++i) {
        const IndexEntry &entry = page.entries[i];
        at = std::copy(entry.key.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 0 : prefix), entry.key.end(), at);
        at = putBigEndian(at, entry.row.page, 3);
        *at++ = static_cast<std::uint8_t>(entry.row.row);
        if (!page.leaf)
            at = putBigEndian(at, entry.childPage, 4);
        // The mask bit goes at the entry's end offset, measured from the start of the entries.
        markEnd(out, layout_.mask, static_cast<std::size_t>(at - out.data()) - layout_.entriesStart());
    }
    // These values are saved so that tryAppend knows the prefix in use and where the stored bytes
    // end.
    page.prefixLength = prefix;
    page.entryBytes = size;
}

bool IndexPageEncoder::tryAppend(IndexPage &page, IndexEntry &&entry, std::span<std::uint8_t> out) const
{
    // Only a page whose recorded prefix is the one encode() would choose takes the entry as it is,
    // so that appending keeps every page as compact as a fresh encoding.
    if (page.entries.empty())
        return false;
    const std::size_t prefix = page.prefixLength;
    // The new key must share exactly the recorded prefix with the first key. Otherwise the method
    // returns false and nothing is written.
    if (commonPrefix(page.entries.front().key, entry.key) != prefix)
        return false;
    std::vector<std::uint8_t> &whole = scratch_;
    whole.clear();
    appendEntry(whole, entry, page.leaf);
    // This is the new end offset. For example, 22 stored bytes plus a 10-byte entry with a 4-byte
    // prefix ends at 28.
    const std::size_t end = page.entryBytes + whole.size() - prefix;
    if (end > capacity_)
        return false;

    ByteWriter writer(out);
    // Only the new bytes, one mask bit and the free-space field are written, so `out` must already
    // hold the page as last encoded or read.
    writer.bytes(layout_.entriesStart() + page.entryBytes, std::span<const std::uint8_t>(whole).subspan(prefix));
    markEnd(out, layout_.mask, end);
    writer.u16(2, static_cast<std::uint16_t>(capacity_ - end));
    page.entryBytes = end;
    // The entry is moved in only after every check has passed, so a false return leaves the
    // caller's entry intact.
    page.entries.push_back(std::move(entry));
    return true;
}

} // namespace accessdb::index
