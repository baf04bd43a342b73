// Writing an index B-tree from its sorted entries.
#pragma once

#include "index/IndexPage.h"
#include "index/IndexPageEncoder.h"
#include "storage/PageImage.h"

#include <cstdint>
#include <vector>

namespace accessdb {

/// Builds the pages of one index from all of its entries, laid out as Access lays them out:
/// leaves filled in order and linked from first to last, then as many levels of intermediate
/// pages as needed, each naming its children but the last through a copy of the child's last
/// entry and the last one as its tail, linked only to neighbours under the same parent.
class IndexTreeWriter {
public:
    IndexTreeWriter(PageImage &image, std::uint32_t tablePage);

    /// Writes the tree and returns its root page; the pages it used are added to `pages`. An
    /// empty index is one empty leaf. Entries must be sorted (IndexEntry's order).
    std::uint32_t write(const std::vector<index::IndexEntry> &entries, std::vector<std::uint32_t> &pages);

private:
    std::vector<index::IndexPage> cut(const std::vector<index::IndexEntry> &entries, bool leaf,
                                      std::vector<std::uint32_t> &pages);
    void encode(std::vector<index::IndexPage> &level);

    PageImage &image_;
    std::uint32_t tablePage_;
    index::IndexPageEncoder encoder_;
};

} // namespace accessdb
