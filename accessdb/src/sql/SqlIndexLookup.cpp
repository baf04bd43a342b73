/*
 * Finds a table's rows through one of its indexes and reads single rows back by their location.
 * findIndexedRows walks from the index's root page through intermediate pages to a leaf. It then
 * follows the leaves' next-page links, collecting the row ids of entries whose key bytes start
 * with the prefix. readPage checks every page number, and that the page belongs to the table,
 * before it is used. RowFetcher shares the page file and table definition with a RowDecoder it
 * owns, and passes each live row's bytes to it.
 */
#include "SqlIndexLookup.h"

#include "../RowDecoder.h"
#include "../index/IndexPage.h"

#include <accessdb/Error.h>

#include <algorithm>

namespace accessdb::sql {

namespace {

// Bounds the descent so that child links which never reach a leaf end in an error instead of an
// endless loop.
constexpr int maxDepth = 32;

// Page 0 and numbers at or past the end of the file are refused before any read. The tablePage
// check makes a pointer into another table's index an error rather than a source of wrong rows.
index::IndexPage readPage(PageFile &pages, const TableDef &table, std::uint32_t number)
{
    if (number == 0 || number >= pages.pageCount())
        throw Error(pages.path() + ": an index of table \"" + table.name + "\" points to page "
                    + std::to_string(number) + ", which is not in the file");
    index::IndexPage page = index::IndexPage::read(pages.format(), PageFile::view(pages.page(number)), number);
    if (page.tablePage != table.firstPage)
        throw Error(pages.path() + ": index page " + std::to_string(number) + " does not belong to table \""
                    + table.name + "\"");
    return page;
}

// Compares unsigned bytes. A key that is a prefix of a longer one sorts first, so {1,2} < {1,2,0},
// and the prefix itself is below every key that starts with it.
bool keyLess(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

std::vector<RowId> findIndexedRows(PageFile &pages, const TableDef &table, const RealIndex &index,
                                   const std::vector<std::uint8_t> &prefix)
{
    // Each intermediate entry repeats the last key below it, and every key that starts with the
    // prefix sorts at or after it: the first entry not below the prefix leads to the first
    // match; past every entry only the tail child can hold it.
    index::IndexPage page = readPage(pages, table, index.rootPage);
    for (int depth = 0; !page.leaf; ++depth) {
        if (depth > maxDepth)
            throw Error(pages.path() + ": an index of table \"" + table.name + "\" is deeper than any index can be");
        // With prefix {5} and entry keys {3}, {5,1}, {9}, this picks {5,1}, the first entry not
        // below the prefix.
        const auto child = std::find_if(page.entries.begin(), page.entries.end(),
                                        [&](const index::IndexEntry &e) { return !keyLess(e.key, prefix); });
        const std::uint32_t next = child != page.entries.end() ? child->childPage : page.tailPage;
        // A zero child means there is no subtree to descend into, so no row can match.
        if (next == 0)
            return {};
        page = readPage(pages, table, next);
    }
    std::vector<RowId> rows;
    // The visited count caps the walk of the leaf chain at the file's page count, so a chain that
    // loops still ends.
    for (std::uint32_t visited = 0;; ++visited) {
        for (const index::IndexEntry &entry : page.entries) {
            // The first leaf reached can still hold keys that sort before the prefix.
            if (keyLess(entry.key, prefix))
                continue;
            // Leaf keys are sorted, so the first key at or past the prefix that does not start
            // with it ends every later match as well.
            if (entry.key.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), entry.key.begin()))
                return rows;
            rows.push_back(entry.row);
        }
        // Matches may continue on the next leaf.
        if (page.nextPage == 0 || visited > pages.pageCount())
            return rows;
        page = readPage(pages, table, page.nextPage);
    }
}

RowFetcher::RowFetcher(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> table)
    : pages_(std::move(pages)), table_(std::move(table)), decoder_(std::make_unique<RowDecoder>(pages_, table_))
{
}

RowFetcher::~RowFetcher() = default;

bool RowFetcher::fetch(RowId where, std::vector<Value> &values) const
{
    const Format &format = pages_->format();
    // A location outside the file gives false here instead of the Error that readPage throws.
    if (where.page == 0 || where.page >= pages_->pageCount())
        return false;
    PageData page = pages_->page(where.page);
    if (where.row >= rowSlotCount(format, PageFile::view(page)))
        return false;
    RowSlot slot = rowSlot(format, PageFile::view(page), where.row);
    if (slot.deleted)
        return false;
    // The slot's first four bytes point to where the row really lives, and one such hop is
    // followed.
    if (slot.overflow) {
        where = RowId::fromPointer(slot.bytes.u32(0));
        page = pages_->page(where.page);
        slot = rowSlot(format, PageFile::view(page), where.row);
        if (slot.bytes.empty())
            return false;
    }
    // The row is decoded with the location it was read from, which is the overflow target when the
    // slot pointed elsewhere.
    decoder_->decode(slot.bytes, where, values);
    return true;
}

} // namespace accessdb::sql
