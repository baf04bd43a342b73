/*
 * Checks whether a page that the free-page map offers is really unused by the catalog's tables,
 * and throws a damaged-file error when it is in use. The definition chains and map-row pages of
 * all tables are learned once, on the first page that is not all zero. Each owning table's data
 * and index pages are read lazily and cached in maps_. Definitions or maps that cannot be read are
 * skipped, leaving whatever was learned.
 */
#include "OwnedPages.h"

#include "Catalog.h"
#include "DefinitionPages.h"
#include "TableDefReader.h"
#include "index/IndexPage.h"

#include <accessdb/Error.h>
#include <accessdb/PageFile.h>
#include <accessdb/UsageMap.h>

#include <algorithm>

namespace accessdb {

namespace {
constexpr std::uint8_t dataPageType = 0x01;
constexpr std::uint8_t definitionPageType = 0x02;
constexpr std::size_t pageOwnerOffset = 4;
} // namespace

OwnedPages::OwnedPages(WritablePages &pages, const DatabaseInfo &info, const Catalog &catalog)
    : pages_(pages), info_(info), catalog_(catalog)
{
}

void OwnedPages::damaged(std::uint32_t page, const std::string &owner) const
{
    throw Error(pages_.path() + ": the file is damaged: its map of free pages lists page " + std::to_string(page) +
                ", which " + owner + " uses; nothing was written into it (compact and repair it in Access)");
}

void OwnedPages::checkReusable(std::uint32_t page)
{
    const PageData bytes = pages_.page(page);
    // An all-zero page is accepted at once, without reading any definitions.
    if (std::all_of(bytes->begin(), bytes->end(), [](std::uint8_t b) { return b == 0; }))
        return;
    learnDefinitions();
    const ByteView view = PageFile::view(bytes);
    const std::uint8_t type = view.u8(0);
    if (const auto definition = definitionPages_.find(page); definition != definitionPages_.end() && type == definitionPageType)
        damaged(page, "the definition of table \"" + definition->second + "\"");
    // A map-row page counts as used only while it still holds a live row.
    if (mapRowPages_.count(page) != 0 && type == dataPageType && holdsLiveRow(*info_.format, view))
        damaged(page, "a usage map");
    const bool isIndex = type == index::IndexPage::kLeafType || type == index::IndexPage::kNodeType;
    // Only data and index pages name an owner, at offset 4. Pages of any other type pass once the
    // checks above do.
    if (type != dataPageType && !isIndex)
        return;
    const std::uint32_t owner = view.u32(pageOwnerOffset);
    const auto table = definitionPages_.find(owner);
    // A page whose owner is not the first page of a known definition passes.
    if (table == definitionPages_.end())
        return;
    const TableMaps &maps = mapsOf(owner);
    // An index page counts as used when its table's maps list it or it is an index root, whether
    // or not it has live rows. A data page counts only if it is listed and also holds a live row.
    if (isIndex ? maps.indexPages.count(page) != 0 : maps.dataPages.count(page) != 0 && holdsLiveRow(*info_.format, view))
        damaged(page, "table \"" + table->second + "\"");
}

// The definition pages of every table and the pages holding their usage maps' rows.
void OwnedPages::learnDefinitions()
{
    if (learned_)
        return;
    learned_ = true;
    DefinitionPages definitions(pages_, info_);
    for (const Catalog::Table &table : catalog_.tables()) {
        try {
            for (std::uint32_t page : definitions.chain(table.page))
                definitionPages_.emplace(page, table.name);
        } catch (const Error &) {
            // When the chain cannot be followed, at least the first definition page is recorded.
            definitionPages_.emplace(table.page, table.name);
        }
        try {
            const auto definition = readTableDef(pages_, table.page, table.name);
            mapRowPages_.insert(RowId::fromPointer(definition->usageMapPointer).page);
            mapRowPages_.insert(RowId::fromPointer(definition->freeMapPointer).page);
            for (const RealIndex &index : definition->realIndexes)
                mapRowPages_.insert(RowId::fromPointer(index.usageMapPointer).page);
        } catch (const Error &) {
            // A definition that cannot be read stops every change of its table anyway.
        }
    }
}

const OwnedPages::TableMaps &OwnedPages::mapsOf(std::uint32_t table)
{
    if (const auto known = maps_.find(table); known != maps_.end())
        return known->second;
    // The entry is created before reading, so a failed read is cached as whatever was gathered and
    // is not retried.
    TableMaps &maps = maps_[table];
    try {
        const auto definition = readTableDef(pages_, table, definitionPages_.at(table));
        list(definition->usageMapPointer, maps.dataPages);
        for (const RealIndex &index : definition->realIndexes) {
            list(index.usageMapPointer, maps.indexPages);
            maps.indexPages.insert(index.rootPage);
        }
        // Pages mapped for long-value columns are counted with the data pages.
        for (const LongValueColumnMaps &longValues : DefinitionPages(pages_, info_).longValueMaps(*definition))
            list(longValues.usageMapPointer, maps.dataPages);
    } catch (const Error &) {
        // What could be read is known; a table whose maps cannot be read cannot be changed.
    }
    return maps;
}

void OwnedPages::list(std::uint32_t mapPointer, std::set<std::uint32_t> &into)
{
    // The aliasing constructor with an empty owner gives a shared_ptr that points at pages_
    // without owning it, so UsageMap can hold it and nothing is deleted.
    const std::shared_ptr<PageFile> pages(std::shared_ptr<PageFile>{}, &pages_); // not owned
    for (UsageMap map(pages, mapPointer); const auto page = map.next();) {
        // Listing stops at the first page number at or beyond the file's page count, so any later
        // map entries are not listed.
        if (*page >= pages_.pageCount())
            break;
        into.insert(*page);
    }
}

} // namespace accessdb
