/*
 * Verifies one real index against its table. The constructor decides whether keys can be computed
 * at all. addRow records the key each live row should have, and must see every live row before
 * finish. finish reads the B-tree and the usage map and reports the differences. All faults go
 * through problem, which keeps at most kMaxProblemsPerIndex messages per index plus one notice.
 */
#include "IndexChecker.h"

#include "index/IndexKeyError.h"
#include "index/IndexTree.h"

#include <accessdb/Column.h>
#include <accessdb/UsageMap.h>

#include <algorithm>
#include <map>

namespace accessdb::check {

namespace {

// More faults in one index than this add nothing but noise: the first ones locate the damage.
constexpr std::size_t kMaxProblemsPerIndex = 10;

std::string rowText(const RowId &row)
{
    return "row " + std::to_string(row.row) + " of page " + std::to_string(row.page);
}

std::string hex(const std::vector<std::uint8_t> &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

bool rowLess(const RowId &a, const RowId &b)
{
    return a.page != b.page ? a.page < b.page : a.row < b.row;
}

// Joins the names of every logical index that shares this real index, and falls back to its number
// when none does.
std::string logicalNames(const TableDef &table, const RealIndex &realIndex)
{
    std::string names;
    for (const Index &index : table.indexes) {
        if (index.realIndexNumber != realIndex.number)
            continue;
        names += names.empty() ? index.name : ", " + index.name;
    }
    return names.empty() ? "real index " + std::to_string(realIndex.number) : names;
}

bool backsPrimaryKey(const TableDef &table, const RealIndex &realIndex)
{
    for (const Index &index : table.indexes)
        if (index.isPrimaryKey() && index.realIndexNumber == realIndex.number)
            return true;
    return false;
}

} // namespace

IndexChecker::IndexChecker(const DatabaseInfo &database, const TableDef &table, const RealIndex &realIndex)
    : table_(table), realIndex_(realIndex), name_(logicalNames(table, realIndex)),
      primaryKey_(backsPrimaryKey(table, realIndex))
{
    // Any column of unknown type disables encoding, and the last one found is the one named in the
    // note.
    for (const IndexColumn &indexColumn : realIndex.columns)
        if (const Column *column = table.columnByNumber(indexColumn.columnNumber); column && !isKnownColumnType(column->typeCode))
            unknownColumn_ = column->name;
    if (!unknownColumn_.empty())
        return; // Access knows the keys of that type; this engine cannot tell right from wrong
    try {
        encoder_.emplace(database, table, realIndex);
    } catch (const index::IndexKeyError &error) {
        cannotEncode_ = error.what();
    }
}

void IndexChecker::addRow(const RowId &row, const std::vector<Value> &values)
{
    if (!encoder_)
        return;
    try {
        // The null test comes before the ignore-nulls skip, so a row left out of the index can
        // still be reported for its null.
        if ((primaryKey_ || realIndex_.isRequired()) && encoder_->anyNull(values))
            nullRows_.push_back(row);
        const bool allNull = encoder_->allNull(values);
        // An index that ignores nulls has no entries for rows whose indexed columns are all null.
        if (allNull && realIndex_.ignoresNulls())
            return;
        expected_.push_back({encoder_->encode(values), row, allNull});
    } catch (const index::IndexKeyError &error) {
        // After one failure, the encoder is dropped and expected_ is emptied. Later rows then
        // return at the top, and finish reports the reason rather than comparing a partial set.
        cannotEncode_ = "the key of " + rowText(row) + " cannot be computed: " + error.what();
        encoder_.reset();
        expected_.clear();
    }
}

void IndexChecker::problem(CheckReport &report, const std::string &message)
{
    // The eleventh call adds the notice that further faults exist. Later calls add nothing but
    // still count.
    if (++problems_ <= kMaxProblemsPerIndex)
        report.problems.push_back({table_.name, name_, message});
    else if (problems_ == kMaxProblemsPerIndex + 1)
        report.problems.push_back({table_.name, name_, "further faults in this index are not listed"});
}

void IndexChecker::finish(const std::shared_ptr<PageFile> &pages, const PageCensus &census,
                          CheckReport &report)
{
    ++report.indexes;
    std::vector<index::IndexEntry> actual;
    try {
        // An unreadable tree ends the check before any key is compared.
        const index::IndexTree tree(*pages, table_.firstPage, realIndex_.rootPage);
        actual = tree.entries();
        checkPages(pages, tree.pageNumbers(), census, report);
    } catch (const Error &error) {
        problem(report, error.what());
        return;
    }
    // Entries are counted even when the verification below is skipped.
    report.indexEntries += actual.size();
    if (!unknownColumn_.empty()) {
        report.notes.push_back({table_.name, name_, "not verified: the index covers the column \"" + unknownColumn_ +
                                                        "\", of a type this engine does not know"});
        return;
    }
    if (!cannotEncode_.empty()) {
        problem(report, "cannot verify the index: " + cannotEncode_);
        return;
    }
    for (const RowId &row : nullRows_)
        problem(report, rowText(row) + " has a null in a column of an index that allows none");
    compare(actual, report);
    checkUniqueness(report);
}

// The index's usage map lists exactly the pages of its tree (a page freed since may linger in it),
// and no page of the tree is free.
void IndexChecker::checkPages(const std::shared_ptr<PageFile> &pages,
                              const std::set<std::uint32_t> &treePages, const PageCensus &census,
                              CheckReport &report)
{
    std::set<std::uint32_t> listed;
    try {
        UsageMap map(pages, realIndex_.usageMapPointer);
        while (const auto page = map.next())
            listed.insert(*page);
    } catch (const Error &error) {
        problem(report, std::string("the index's usage map cannot be read: ") + error.what());
        return;
    }
    for (std::uint32_t page : treePages) {
        if (listed.count(page) == 0)
            problem(report, "index page " + std::to_string(page) + " is not listed in the index's usage map");
        if (census.isFree(page))
            problem(report,
                    "index page " + std::to_string(page) + " is in use but the file lists it as free");
    }
    // A listed page outside the tree counts as a fault only when the file does not list it as
    // free.
    for (std::uint32_t page : listed)
        if (treePages.count(page) == 0 && !census.isFree(page))
            problem(report, "the index's usage map lists page " + std::to_string(page) +
                                ", which is not in its tree");
}

// Matches entries to rows by row pointer: a row without an entry, an entry without a row and an
// entry whose key differs from the one its row's values give are each reported. The tree has
// already proved its entries are in order.
void IndexChecker::compare(const std::vector<index::IndexEntry> &actual, CheckReport &report)
{
    auto byRow = [](const RowId &a, const RowId &b) { return rowLess(a, b); };
    std::map<RowId, const Expected *, decltype(byRow)> rows(byRow);
    for (const Expected &expected : expected_)
        rows.emplace(expected.row, &expected);

    std::map<RowId, bool, decltype(byRow)> seen(byRow);
    for (const index::IndexEntry &entry : actual) {
        const auto found = rows.find(entry.row);
        if (found == rows.end()) {
            problem(report, "an entry points to " + rowText(entry.row) +
                                ", which is not an indexed live row of the table");
        } else if (!seen.emplace(entry.row, true).second) {
            problem(report, rowText(entry.row) + " has more than one entry");
        } else if (found->second->key != entry.key) {
            problem(report, "the entry for " + rowText(entry.row) + " holds the key " + hex(entry.key) +
                                " but the row's values give " + hex(found->second->key));
        }
    }
    // Any expected row that no entry matched has no entry.
    for (const Expected &expected : expected_)
        if (seen.find(expected.row) == seen.end())
            problem(report, rowText(expected.row) + " has no entry");
}

// A unique index holds each key once, except keys whose indexed columns are all null.
void IndexChecker::checkUniqueness(CheckReport &report)
{
    if (!realIndex_.isUnique() && !primaryKey_)
        return;
    std::vector<const Expected *> sorted;
    for (const Expected &expected : expected_)
        if (!expected.allNull)
            sorted.push_back(&expected);
    std::sort(sorted.begin(), sorted.end(),
              [](const Expected *a, const Expected *b) { return a->key < b->key; });
    // After sorting, equal keys sit next to each other. Three rows sharing one key give two
    // reports: the first with the second, and the second with the third.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i]->key == sorted[i - 1]->key)
            problem(report, "the unique index holds the same key for " + rowText(sorted[i - 1]->row) +
                                " and " + rowText(sorted[i]->row));
}

} // namespace accessdb::check
