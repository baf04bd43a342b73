// One page of an index B-tree, decoded.
#pragma once

#include <accessdb/Bytes.h>
#include <accessdb/Format.h>
#include <accessdb/PageFile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace accessdb::index {

// Where the header fields of an index page lie (all little-endian; entries are big-endian). Jet 3
// has 2 KiB pages, a shorter header and a one-byte prefix length; every later version shares one
// layout.
struct IndexPageLayout {
    static constexpr std::size_t kOwner = 4; // table definition page
    static constexpr std::size_t kRowPointerSize = 4; // ends every entry: 3-byte page, row
    static constexpr std::size_t kChildPointerSize = 4; // ends intermediate entries

    std::size_t prev, next, tail;
    std::size_t prefixLength, prefixLengthSize;
    std::size_t nodeMark; // Access writes 1 here on intermediate pages, 0 on leaves
    std::size_t mask, maskSize;

    static IndexPageLayout of(const Format &format);
    std::size_t entriesStart() const { return mask + maskSize; }
};

// One entry of an index page. Leaf entries point at a row; intermediate ("node") entries also
// name the child page whose last entry they repeat.
struct IndexEntry {
    std::vector<std::uint8_t> key; // the encoded column values, without the row pointer
    RowId row;
    std::uint32_t childPage = 0; // node entries only

    // Index order: key bytes, then the row pointer as stored (page, then row).
    bool operator<(const IndexEntry &other) const;
    bool sameKeyAndRow(const IndexEntry &other) const { return key == other.key && row == other.row; }
};

// An index page: a leaf (type 0x04) or an intermediate page (type 0x03). Entries are stored back
// to back, each after the first without the prefix the page says they share with the first; a
// bitmask after the header marks where each entry ends.
struct IndexPage {
    static constexpr std::uint8_t kNodeType = 0x03;
    static constexpr std::uint8_t kLeafType = 0x04;

    std::uint32_t number = 0;
    bool leaf = false;
    std::uint32_t tablePage = 0; // the table definition that owns the index
    std::uint32_t prevPage = 0; // neighbours on the same level; 0 at either end
    std::uint32_t nextPage = 0;
    std::uint32_t tailPage = 0; // intermediate pages: last child, which no entry names
    std::vector<IndexEntry> entries;
    std::size_t prefixLength = 0; // bytes the entries after the first leave out
    std::size_t entryBytes = 0; // bytes the stored entries take after the header and mask

    // Decodes a page; throws accessdb::Error naming the page when it is not a well-formed index
    // page (wrong type, a prefix longer than the first entry, entries running off the page...).
    static IndexPage read(const Format &format, ByteView bytes, std::uint32_t number);
};

} // namespace accessdb::index
