#include "IndexTreeWriter.h"

#include "ByteWriter.h"

namespace accessdb {

namespace {
// Jet 4 and later index page layout.
constexpr std::size_t prevOffset = 12;
constexpr std::size_t nextOffset = 16;
constexpr std::size_t tailOffset = 20;
constexpr std::size_t prefixLengthOffset = 24;
constexpr std::size_t maskOffset = 27;
constexpr std::size_t entriesStart = 480;
constexpr std::size_t rowPointerSize = 4;
constexpr std::size_t childPointerSize = 4;
} // namespace

std::size_t IndexTreeWriter::entrySize(const index::IndexEntry &entry, bool leaf)
{
    return entry.key.size() + rowPointerSize + (leaf ? 0 : childPointerSize);
}

std::uint32_t IndexTreeWriter::write(const std::vector<index::IndexEntry> &entries, std::vector<std::uint32_t> &pages)
{
    if (image_.format().version == FileVersion::Jet3)
        throw Error("writing Jet 3 indexes is not supported");
    std::vector<Written> level = writeLevel(entries, true, pages);
    while (level.size() > 1) {
        std::vector<index::IndexEntry> parents;
        for (const Written &child : level) {
            index::IndexEntry entry = child.last;
            entry.childPage = child.page;
            parents.push_back(std::move(entry));
        }
        level = writeLevel(parents, false, pages);
    }
    return level.front().page;
}

std::vector<IndexTreeWriter::Written> IndexTreeWriter::writeLevel(const std::vector<index::IndexEntry> &entries,
                                                                  bool leaf, std::vector<std::uint32_t> &pages)
{
    const std::size_t capacity = image_.pageSize() - entriesStart;
    // Cut the entries into page-sized groups first, so that each page knows its neighbours.
    std::vector<std::pair<std::size_t, std::size_t>> groups; // [begin, end)
    std::size_t begin = 0, used = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t size = entrySize(entries[i], leaf);
        if (size > capacity)
            throw Error("an index entry of " + std::to_string(size) + " bytes does not fit on a page");
        if (used + size > capacity) {
            groups.emplace_back(begin, i);
            begin = i;
            used = 0;
        }
        used += size;
    }
    groups.emplace_back(begin, entries.size());

    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < groups.size(); ++i)
        numbers.push_back(image_.addPage());
    std::vector<Written> written;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::vector<index::IndexEntry> part(entries.begin() + static_cast<std::ptrdiff_t>(groups[i].first),
                                                  entries.begin() + static_cast<std::ptrdiff_t>(groups[i].second));
        const std::uint32_t prev = i > 0 ? numbers[i - 1] : 0;
        const std::uint32_t next = i + 1 < groups.size() ? numbers[i + 1] : 0;
        encodePage(numbers[i], leaf, part, prev, next);
        pages.push_back(numbers[i]);
        if (!part.empty())
            written.push_back({numbers[i], part.back()});
        else
            written.push_back({numbers[i], {}});
    }
    return written;
}

void IndexTreeWriter::encodePage(std::uint32_t number, bool leaf, const std::vector<index::IndexEntry> &entries,
                                 std::uint32_t prev, std::uint32_t next)
{
    ByteWriter page(image_.page(number));
    page.u8(0, leaf ? index::IndexPage::kLeafType : index::IndexPage::kNodeType);
    page.u8(1, 0x01);
    page.u32(4, tablePage_);
    page.u32(prevOffset, prev);
    page.u32(nextOffset, next);
    page.u32(tailOffset, 0);
    page.u16(prefixLengthOffset, 0);
    std::size_t at = 0;
    auto bigEndian = [&page](std::size_t offset, std::uint32_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            page.u8(offset + i, static_cast<std::uint8_t>(value >> (8 * (size - 1 - i))));
    };
    for (const index::IndexEntry &entry : entries) {
        page.bytes(entriesStart + at, entry.key);
        at += entry.key.size();
        bigEndian(entriesStart + at, entry.row.page, 3);
        page.u8(entriesStart + at + 3, static_cast<std::uint8_t>(entry.row.row));
        at += rowPointerSize;
        if (!leaf) {
            bigEndian(entriesStart + at, entry.childPage, 4);
            at += childPointerSize;
        }
        const std::uint8_t old = image_.page(number)[maskOffset + at / 8];
        page.u8(maskOffset + at / 8, static_cast<std::uint8_t>(old | (1u << (at % 8))));
    }
    page.u16(2, static_cast<std::uint16_t>(image_.pageSize() - entriesStart - at));
}

} // namespace accessdb
