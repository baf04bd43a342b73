// Writing an index B-tree from its sorted entries.
#pragma once

#include "index/IndexPage.h"
#include "storage/PageImage.h"

#include <cstdint>
#include <vector>

namespace accessdb {

/// Builds the pages of one index from all of its entries: leaves filled in order and linked to
/// their neighbours, then as many levels of intermediate pages as needed, each entry of which
/// repeats the last entry of the child it names. Entries are stored whole (no shared prefix),
/// which every reader accepts.
class IndexTreeWriter {
public:
    IndexTreeWriter(PageImage &image, std::uint32_t tablePage) : image_(image), tablePage_(tablePage) {}

    /// Writes the tree and returns its root page; the pages it used are added to `pages`. An
    /// empty index is one empty leaf. Entries must be sorted (IndexEntry's order).
    std::uint32_t write(const std::vector<index::IndexEntry> &entries, std::vector<std::uint32_t> &pages);

    /// The bytes an entry takes on a page of the kind.
    static std::size_t entrySize(const index::IndexEntry &entry, bool leaf);

private:
    struct Written {
        std::uint32_t page;
        index::IndexEntry last;
    };
    std::vector<Written> writeLevel(const std::vector<index::IndexEntry> &entries, bool leaf,
                                    std::vector<std::uint32_t> &pages);
    void encodePage(std::uint32_t number, bool leaf, const std::vector<index::IndexEntry> &entries,
                    std::uint32_t prev, std::uint32_t next);

    PageImage &image_;
    std::uint32_t tablePage_;
};

} // namespace accessdb
