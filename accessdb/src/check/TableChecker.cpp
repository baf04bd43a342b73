#include "TableChecker.h"

#include "IndexChecker.h"

#include <accessdb/UsageMap.h>

#include <memory>
#include <vector>

namespace accessdb::check {

TableChecker::TableChecker(const Database &database, const PageCensus &census, const CatalogEntry &entry)
    : database_(database), census_(census), entry_(entry)
{
}

void TableChecker::problem(CheckReport &report, const std::string &message) const
{
    report.problems.push_back({entry_.name, {}, message});
}

void TableChecker::run(CheckReport &report) const
{
    ++report.tables;
    std::shared_ptr<const TableDef> table;
    try {
        table = database_.tableDefAt(entry_.tablePage(), entry_.name);
    } catch (const Error &error) {
        problem(report, std::string("the table definition cannot be read: ") + error.what());
        return;
    }
    checkDefinitionPages(report);
    checkUsageMaps(*table, report);

    std::vector<std::unique_ptr<IndexChecker>> indexes;
    for (const RealIndex &realIndex : table->realIndexes)
        indexes.push_back(std::make_unique<IndexChecker>(database_.info(), *table, realIndex));

    // Every live row must decode; each decoded row tells every index the entry it needs.
    std::size_t rows = 0;
    bool complete = true;
    try {
        Cursor cursor(database_.pages(), table);
        while (cursor.next()) {
            ++rows;
            for (const auto &index : indexes)
                index->addRow(cursor.rowId(), cursor.values());
        }
    } catch (const Error &error) {
        complete = false;
        problem(report, "row " + std::to_string(rows + 1) + " in page order cannot be read: " + error.what());
    }
    report.rows += rows;
    // Comparing indexes with a partly read table would only repeat the fault above.
    if (!complete)
        return;
    for (const auto &index : indexes)
        index->finish(database_.pages(), census_, report);
}

// The writer of a file takes what its free-page map lists: a definition page listed there would
// be overwritten by the next new page.
void TableChecker::checkDefinitionPages(CheckReport &report) const
{
    constexpr std::size_t nextPageOffset = 4;
    const auto &pages = database_.pages();
    std::set<std::uint32_t> seen;
    for (std::uint32_t page = entry_.tablePage(); page != 0 && page < pages->pageCount() && seen.insert(page).second;
         page = PageFile::view(pages->page(page)).u32(nextPageOffset))
        if (census_.isFree(page))
            problem(report, "definition page " + std::to_string(page) + " is in use but the file lists it as free");
}

std::set<std::uint32_t> TableChecker::mapPages(const char *what, std::uint32_t pointer,
                                               CheckReport &report) const
{
    std::set<std::uint32_t> pages;
    try {
        UsageMap map(database_.pages(), pointer);
        while (const auto page = map.next())
            pages.insert(*page);
    } catch (const Error &error) {
        problem(report, std::string("the ") + what + " cannot be read: " + error.what());
    }
    return pages;
}

// A data page holding rows of the table must be either in use, listed by the table's usage map and
// not free (else a new page could overwrite it), or freed (then its leftover rows are dead): a page
// in neither map means rows readers cannot find. A listed page that is no data page of the table
// is passed over by readers (Access leaves such entries after freeing pages) and is not a fault.
// The free-space map may only list pages of the table.
void TableChecker::checkUsageMaps(const TableDef &table, CheckReport &report) const
{
    const std::uint32_t pageCount = database_.pages()->pageCount();
    const std::set<std::uint32_t> owned = mapPages("usage map", table.usageMapPointer, report);
    for (std::uint32_t page : owned)
        if (page >= pageCount)
            problem(report,
                    "the usage map lists page " + std::to_string(page) + ", beyond the end of the file");
    for (std::uint32_t page : census_.livePages(table.firstPage)) {
        const bool listed = owned.count(page) != 0;
        if (!listed && !census_.isFree(page))
            problem(report,
                    "data page " + std::to_string(page) +
                        " holds rows of the table but neither its usage map nor the free-page map lists it");
        if (listed && census_.isFree(page))
            problem(report, "data page " + std::to_string(page) +
                                " holds rows of the table but the file lists it as free");
    }

    for (std::uint32_t page : mapPages("free-space map", table.freeMapPointer, report))
        if (owned.count(page) == 0)
            problem(report, "the free-space map lists page " + std::to_string(page) +
                                ", which the usage map does not");
}

} // namespace accessdb::check
