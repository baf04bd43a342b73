// Walking one index B-tree from its root.
#pragma once

#include "IndexPage.h"

#include <accessdb/PageFile.h>

#include <cstdint>
#include <set>
#include <vector>

namespace accessdb::index {

// The pages and leaf entries of one real index, read from its root page. Reading verifies the
// tree's shape, so that a caller holding the result knows the tree is sound: every page is an
// index page of the table, no page is reached twice, each intermediate entry repeats the last
// entry below it, the leaf level is linked in order and entries rise strictly throughout.
class IndexTree {
public:
    // Reads the whole tree; throws accessdb::Error describing the first fault found.
    IndexTree(PageFile &pages, std::uint32_t tablePage, std::uint32_t rootPage);

    // All leaf entries, in index order.
    const std::vector<IndexEntry> &entries() const { return entries_; }
    // Every page of the tree (root, intermediate and leaf pages).
    const std::set<std::uint32_t> &pageNumbers() const { return pageNumbers_; }

private:
    static constexpr int kMaxDepth = 32;

    // Reads the subtree under a page and returns its last entry (nullptr when it is empty).
    const IndexEntry *readSubtree(std::uint32_t number, int depth);
    void addLeaf(const IndexPage &leaf);

    PageFile &pages_;
    std::uint32_t tablePage_;
    std::set<std::uint32_t> pageNumbers_;
    std::vector<IndexEntry> entries_;
    std::uint32_t lastLeaf_ = 0; // the leaf read before, for the sibling links (0: none yet)
    std::uint32_t lastLeafNext_ = 0; // the page that leaf links on to
};

} // namespace accessdb::index
