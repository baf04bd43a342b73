// Index pages to bytes, as Access lays them out.
#pragma once

#include "IndexPage.h"

#include <accessdb/Format.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace accessdb::index {

// Encodes index pages of Jet 4 and later files. Entries after the first leave out the prefix
// their keys share with the page's first and last entries, as Access does, so that a page of
// close keys holds more of them; readers restore it from the header.
class IndexPageEncoder {
public:
    // Throws accessdb::Error for Jet 3, whose index pages are not written.
    explicit IndexPageEncoder(const Format &format);

    // The bytes a page offers its entries.
    std::size_t capacity() const { return capacity_; }
    // Where the entries start: everything before is header and mask.
    std::size_t entriesStart() const { return layout_.entriesStart(); }

    // The bytes an entry takes when stored whole on a page of the kind.
    static std::size_t entrySize(const IndexEntry &entry, bool leaf);
    // The entry as stored whole: key, row pointer, child page on intermediate pages.
    static void appendEntry(std::vector<std::uint8_t> &out, const IndexEntry &entry, bool leaf);
    // The prefix the keys of a page's entries share: that of its first and last entry.
    static std::size_t sharedPrefix(std::span<const IndexEntry> entries);
    // The bytes the entries take on one page.
    static std::size_t storedSize(std::span<const IndexEntry> entries, bool leaf);

    // Writes the whole page (header, mask, entries) over `out` and records the prefix and size in
    // `page`; throws accessdb::Error when the entries do not fit.
    void encode(IndexPage &page, std::uint32_t tablePage, std::span<std::uint8_t> out) const;
    // Adds an entry after the last one of an encoded page by writing only its bytes, when the
    // page's recorded prefix still holds and the entry fits; false (nothing changed, the entry
    // not taken) otherwise.
    bool tryAppend(IndexPage &page, IndexEntry &&entry, std::span<std::uint8_t> out) const;

private:
    IndexPageLayout layout_;
    std::size_t pageSize_;
    std::size_t capacity_;
    mutable std::vector<std::uint8_t> scratch_; // an entry's bytes, kept to spare an allocation per append
};

} // namespace accessdb::index
