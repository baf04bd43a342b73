/*
 * Walks one index B-tree depth first from its root, checking every page and gathering the leaf
 * entries in index order. The constructor starts the walk. readSubtree checks a page's number, its
 * uniqueness and its table, then either passes a leaf to addLeaf or recurses into each child and
 * then the tail page. The depth-first order delivers leaves left to right, which lets addLeaf
 * check the sibling links through lastLeaf_ and lastLeafNext_.
 */
#include "IndexTree.h"

#include <accessdb/Error.h>

#include <string>

namespace accessdb::index {

namespace {

std::string pageText(std::uint32_t number)
{
    return "index page " + std::to_string(number);
}

std::string rowText(const RowId &row)
{
    return "row " + std::to_string(row.row) + " of page " + std::to_string(row.page);
}

} // namespace

IndexTree::IndexTree(PageFile &pages, std::uint32_t tablePage, std::uint32_t rootPage)
    : pages_(pages), tablePage_(tablePage)
{
    readSubtree(rootPage, 0);
    // Once every leaf is read, the rightmost one must link on to nothing (0).
    if (lastLeafNext_ != 0)
        throw Error(pageText(lastLeaf_) + " is the last leaf but links on to page " +
                    std::to_string(lastLeafNext_));
}

const IndexEntry *IndexTree::readSubtree(std::uint32_t number, int depth)
{
    if (depth > kMaxDepth)
        throw Error(pageText(number) + " lies deeper than any index tree can grow");
    // Page 0 is rejected as well as any number past the file's end.
    if (number == 0 || number >= pages_.pageCount())
        throw Error("an index points to page " + std::to_string(number) + ", which is not in the file");
    // The set insert rejects a page reached twice, which also stops any cycle in the child links.
    if (!pageNumbers_.insert(number).second)
        throw Error(pageText(number) + " is reached twice in the same index");

    const IndexPage page = IndexPage::read(pages_.format(), PageFile::view(pages_.page(number)), number);
    if (page.tablePage != tablePage_)
        throw Error(pageText(number) + " belongs to the table at page " + std::to_string(page.tablePage) +
                    ", not to the table at page " + std::to_string(tablePage_));
    if (page.leaf) {
        addLeaf(page);
        return entries_.empty() ? nullptr : &entries_.back();
    }

    // Each intermediate entry repeats the last entry of the child it names.
    for (const IndexEntry &entry : page.entries) {
        const std::size_t before = entries_.size();
        // The returned pointer is compared at once, because later push_backs may move entries_.
        const IndexEntry *last = readSubtree(entry.childPage, depth + 1);
        // A child that added no entries fails here too.
        if (entries_.size() == before || last == nullptr || !last->sameKeyAndRow(entry))
            throw Error(pageText(number) + ": the entry for " + rowText(entry.row) +
                        " does not match the last entry of child page " + std::to_string(entry.childPage));
    }
    // The tail page is walked last and matched against no entry.
    if (page.tailPage != 0)
        readSubtree(page.tailPage, depth + 1);
    return entries_.empty() ? nullptr : &entries_.back();
}

void IndexTree::addLeaf(const IndexPage &leaf)
{
    // For leaves 5 then 9, page 9 must link back to 5 and page 5 must link on to 9; the first leaf
    // must link back to 0.
    if (leaf.prevPage != lastLeaf_)
        throw Error(pageText(leaf.number) + " links back to page " + std::to_string(leaf.prevPage) +
                    " instead of page " + std::to_string(lastLeaf_));
    if (lastLeaf_ != 0 && lastLeafNext_ != leaf.number)
        throw Error(pageText(lastLeaf_) + " links on to page " + std::to_string(lastLeafNext_) +
                    " instead of page " + std::to_string(leaf.number));

    for (const IndexEntry &entry : leaf.entries) {
        // The order is strict, so a repeated key and row fails too, across leaf boundaries as
        // well.
        if (!entries_.empty() && !(entries_.back() < entry))
            throw Error(pageText(leaf.number) + ": the entry for " + rowText(entry.row) +
                        " is out of order (it does not sort after the entry before it)");
        entries_.push_back(entry);
    }
    lastLeaf_ = leaf.number;
    lastLeafNext_ = leaf.nextPage;
}

} // namespace accessdb::index
