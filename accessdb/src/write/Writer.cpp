/*
 * Opens or creates a database file for changes and sends every public call through one State,
 * which holds the journaled pages, the catalog of tables, cached table definitions and per-table
 * writers keyed by first page. Changing calls run inside State::atomically, which takes a
 * savepoint and, when anything throws, rolls the pages back and reloads every cached object from
 * them. State::growing wraps the changes of one table so that a file-size error names that table.
 * Changes to a table's design rewrite its whole definition through redefine, which drops that
 * table's writer and the shared reader so they are rebuilt from the new definition. Changes stay
 * in the open transaction until commit or commitInBackground; rollback, and a failed commit,
 * discard them and reload the caches.
 */
#include <accessdb/Writer.h>

#include "Catalog.h"
#include "DefinitionPages.h"
#include "EmptyIndexRoot.h"
#include "MapRows.h"
#include "RelationshipWriter.h"
#include "NameCompare.h"
#include "OwnedPages.h"
#include "TableDefReader.h"
#include "TableDesign.h"
#include "TableWriter.h"
#include "create/NewDatabase.h"
#include "index/IndexPage.h"
#include "storage/JournaledPageFile.h"
#include "storage/WriterLock.h"
#include "table/TableStore.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/UsageMap.h>

#include <algorithm>
#include <map>

namespace accessdb {

namespace {
// releaseMapped compares the 32-bit value at this offset with the table's first page.
constexpr std::size_t pageOwnerOffset = 4; // data and index pages name their table here
// Together with the index node and leaf types, these are the only page kinds releaseMapped will
// give back.
constexpr std::uint8_t dataPageType = 0x01;
} // namespace

struct Writer::State {
    State(std::filesystem::path file, const std::shared_ptr<JournaledPageFile> &opened)
        : path(std::move(file)), pages(opened), info(opened->info())
    {
        // reload needs pages and info, so it runs in the body, after the initializer list has set
        // them.
        reload();
    }
    // The reuse check set in reload captures this, so it must not outlive State while the shared
    // pages live on.
    ~State() { pages->setReuseCheck({}); } // readers may keep the pages longer

    std::filesystem::path path;
    // Shared with the Cursors and the Database this Writer hands out.
    std::shared_ptr<WritablePages> pages;
    DatabaseInfo info;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<OwnedPages> owned; // refuses what a damaged free-page map offers
    // Definitions and writers of the tables used since the last reload, by first page.
    std::map<std::uint32_t, std::shared_ptr<TableDef>> definitions;
    std::map<std::uint32_t, std::unique_ptr<TableWriter>> writers;
    // The writer last found by its name as the caller spelled it: rows come table by table.
    std::string lastName;
    // Points into writers; it is reset whenever writers is erased from or cleared, so it never
    // outlives its entry.
    TableWriter *lastWriter = nullptr;
    std::shared_ptr<const Database> reader; // made when asked for, forgotten when tables change

    // Made afresh on each call from the current pages and info, so it is never kept across a
    // reload.
    DefinitionPages definitionPages() { return DefinitionPages(*pages, info); }

    // What the pages say, after a rollback or a failed call left the objects behind.
    void reload()
    {
        // Cleared before writers, since it points at an entry of that map.
        lastWriter = nullptr;
        writers.clear();
        definitions.clear();
        reader.reset();
        // A new Catalog over the same pages sees the state the pages are in now, which may be a
        // rolled-back one.
        catalog = std::make_unique<Catalog>(pages);
        owned = std::make_unique<OwnedPages>(*pages, info, *catalog);
        // Every page offered for reuse first goes through owned, so a page still in use is refused
        // before it is handed out again.
        pages->setReuseCheck([this](std::uint32_t page) { owned->checkReusable(page); });
    }

    // Runs a change as one step: when it throws, the pages go back to where they were before it.
    template <typename Change>
    auto atomically(Change &&change)
    {
        // On success the savepoint is only released, not committed: the change stays part of the
        // open transaction.
        const std::size_t savepoint = pages->savepoint();
        try {
            // Chosen at compile time, because a change that returns void cannot initialise an auto
            // result.
            if constexpr (std::is_void_v<decltype(change())>) {
                change();
                pages->releaseSavepoint(savepoint);
            } else {
                auto result = change();
                pages->releaseSavepoint(savepoint);
                return result;
            }
        } catch (...) {
            // The pages go back first, then the savepoint is dropped, then the caches are rebuilt,
            // because the catalog, definitions and writers may describe the undone change; the
            // original exception is then rethrown unchanged.
            pages->rollbackTo(savepoint);
            pages->releaseSavepoint(savepoint);
            reload();
            throw;
        }
    }

    // Runs a change of one table, naming the table when the file has no room left for it.
    template <typename Change>
    auto growing(std::string_view table, Change &&change)
    {
        try {
            // Only FileSizeLimitError is reworded; every other exception passes through as it is.
            return change();
        } catch (const FileSizeLimitError &error) {
            std::string message = error.what();
            const std::string file = path.string() + ": ";
            // rfind(file, 0) == 0 tests whether the message starts with the path; for example
            // "a.mdb: limit reached" becomes "a.mdb: table \"T\": limit reached", while a message
            // without that prefix gets the table name at its start.
            const std::size_t at = message.rfind(file, 0) == 0 ? file.size() : 0;
            throw FileSizeLimitError(message.insert(at, "table \"" + std::string(table) + "\": "));
        }
    }

    const Catalog::Table &userTable(std::string_view name) const
    {
        const Catalog::Table *table = catalog->find(name);
        // System tables are treated as absent, so no public call reaches them by name.
        if (table == nullptr || table->system)
            throw Error(path.string() + ": there is no table \"" + std::string(name) + "\"");
        return *table;
    }

    std::shared_ptr<TableDef> definition(const Catalog::Table &table)
    {
        // operator[] makes an empty slot on the first lookup; it is filled by reading the
        // definition from the table's first page.
        auto &slot = definitions[table.page];
        if (!slot) {
            slot = readTableDef(*pages, table.page, table.name);
            // A table the catalog flags as system is marked system even when its own definition
            // does not say so.
            slot->isSystem = slot->isSystem || table.system;
        }
        return slot;
    }

    TableWriter &writer(const Catalog::Table &table)
    {
        // The writer is made on first use and shares the cached definition.
        auto &slot = writers[table.page];
        if (!slot)
            slot = std::make_unique<TableWriter>(pages, info, definition(table));
        return *slot;
    }
    TableWriter &writer(std::string_view name)
    {
        // The fast path compares the spelling exactly; another spelling of the same table still
        // ends at the same writer, since writers are keyed by first page.
        if (lastWriter && name == lastName)
            return *lastWriter;
        TableWriter &found = writer(userTable(name));
        lastName = name;
        lastWriter = &found;
        return found;
    }
    void forgetWriter(std::uint32_t firstPage)
    {
        lastWriter = nullptr;
        writers.erase(firstPage);
    }
    // Catalog rows are written through the same cache of writers as user tables, bypassing
    // userTable's refusal of system tables.
    TableWriter &catalogWriter() { return writer(*catalog->find("MSysObjects")); }

    // The definition changed: it is written whole, and the table's objects are made afresh.
    void redefine(const TableDef &changed, const TableDefExtras &extras)
    {
        // The pages are written first; only then are the cached writer, definition and reader
        // replaced.
        definitionPages().rewrite(changed, extras);
        forgetWriter(changed.firstPage);
        // A copy of the changed definition is cached, so the next definition() call does not read
        // the pages again.
        definitions[changed.firstPage] = std::make_shared<TableDef>(changed);
        reader.reset();
    }

    void writeCounters(TableWriter &table) { definitionPages().writeCounters(*table.definition()); }

    std::int64_t insert(std::string_view table, const std::vector<Value> &row)
    {
        // When the table has indexes, no counter page is found, or insertInPlace gives nothing,
        // the row falls through to the savepoint path below.
        TableWriter &rows = writer(table);
        // A row that changes one data page besides the counters needs no savepoint: the counters'
        // page is taken first, and nothing that can fail comes after the row is stored.
        if (!rows.hasIndexes())
            if (const MutablePage counters = definitionPages().counterPage(*rows.definition()))
                if (const std::optional<Inserted> inserted = rows.insertInPlace(row)) {
                    definitionPages().putCounters(*rows.definition(), *counters);
                    return inserted->autoNumber;
                }
        // Here a failure after a partial write, such as during an index update, is undone together
        // with the row.
        return atomically([&] {
            const Inserted inserted = rows.insert(row);
            writeCounters(rows);
            return inserted.autoNumber;
        });
    }

    // Gives back the pages a table's or index's map lists. Access leaves pages listed after it
    // freed them, and such a page may serve another object by now: only pages that still name
    // the table as their owner go.
    void releaseMapped(std::uint32_t mapPointer, std::uint32_t owner)
    {
        // Pages are gathered during the walk and released only after it has finished.
        std::vector<std::uint32_t> mapped;
        for (UsageMap map(pages, mapPointer); auto page = map.next();) {
            // A listed page past the end of the file ends the whole walk, not just that entry.
            if (*page >= pages->pageCount())
                break;
            const PageData bytes = pages->page(*page);
            const std::uint8_t type = (*bytes)[0];
            // Only data pages and index node or leaf pages carry an owner at pageOwnerOffset;
            // pages of any other type are left alone.
            const bool live = type == dataPageType || type == index::IndexPage::kNodeType || type == index::IndexPage::kLeafType;
            if (live && PageFile::view(bytes).u32(pageOwnerOffset) == owner)
                mapped.push_back(*page);
        }
        for (std::uint32_t page : mapped)
            pages->release(page);
    }

    void removeMapRows(const TableDef &table, const std::vector<LongValueColumnMaps> &longValueMaps)
    {
        // Removed together: the table's usage and free maps, one usage map per real index, and a
        // usage and a free map per long-value column.
        std::vector<std::uint32_t> pointers = {table.usageMapPointer, table.freeMapPointer};
        for (const RealIndex &index : table.realIndexes)
            pointers.push_back(index.usageMapPointer);
        for (const LongValueColumnMaps &maps : longValueMaps) {
            pointers.push_back(maps.usageMapPointer);
            pointers.push_back(maps.freeMapPointer);
        }
        MapRows::remove(*pages, pointers);
    }

    void eraseRowsOf(const char *systemTable, const char *column, std::int64_t id)
    {
        const Catalog::Table *table = catalog->find(systemTable);
        // A file without this system table or column is not an error; nothing is erased.
        if (table == nullptr)
            return;
        const std::shared_ptr<TableDef> def = definition(*table);
        const Column *key = def->column(column);
        if (key == nullptr)
            return;
        // The column's place in each row, taken from its place in the columns vector.
        const std::size_t position = static_cast<std::size_t>(key - def->columns.data());
        std::vector<RowId> doomed;
        // Row ids are collected in a full scan before any row is erased, so the cursor never walks
        // over rows being removed.
        for (Cursor rows(pages, def); rows.next();)
            if (rows.values()[position] == Value{id})
                doomed.push_back(rows.rowId());
        if (doomed.empty())
            return;
        TableWriter &rows = writer(*table);
        rows.erase(std::move(doomed));
        writeCounters(rows);
    }
};

Writer::Writer(std::unique_ptr<State> state) : state_(std::move(state)) {}
Writer::~Writer() = default;

std::unique_ptr<Writer> Writer::create(const std::filesystem::path &path, const CreateOptions &options)
{
    CreateOptions chosen = options;
    // The extension decides the format only when the options name none.
    if (!chosen.version)
        chosen.version = versionForExtension(path);
    // A file another writer has open is not replaced under it, and the new file is opened under
    // the same lock, so that no other writer takes it in between.
    auto lock = std::make_unique<WriterLock>(path, *chosen.version);
    // The lock is moved into the page file below, which keeps holding it.
    createDatabase(path, chosen);
    return std::unique_ptr<Writer>(new Writer(std::make_unique<State>(path, std::make_shared<JournaledPageFile>(path, std::move(lock)))));
}

std::unique_ptr<Writer> Writer::open(const std::filesystem::path &path)
{
    // A file marked read-only is not changed, also when the process could write it anyway (an
    // administrator's): not even its lock file is made beside it.
    using std::filesystem::perms;
    std::error_code error;
    // The error_code form keeps a missing or unreadable file from throwing here; the page file
    // reports it instead.
    const perms mode = std::filesystem::status(path, error).permissions();
    // Only when all three write bits are clear: mode 0444 is refused, while 0644 or 0464 goes on.
    if (!error && std::filesystem::exists(path) && (mode & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        throw Error(path.string() + ": the file is read-only");
    return std::unique_ptr<Writer>(new Writer(std::make_unique<State>(path, std::make_shared<JournaledPageFile>(path))));
}

void Writer::createTable(const TableSpec &design)
{
    State &s = *state_;
    s.growing(design.name, [&] { s.atomically([&] {
        if (s.catalog->find(design.name))
            throw Error("table \"" + design.name + "\" already exists");
        TableDef table = designTable(design);
        // The first page is taken before the index roots, because each root is made naming it as
        // owner.
        table.firstPage = s.pages->allocate();
        MapRows maps(*s.pages);
        table.usageMapPointer = maps.add();
        table.freeMapPointer = maps.add();
        for (RealIndex &index : table.realIndexes) {
            index.rootPage = newEmptyIndexRoot(*s.pages, table.firstPage);
            // Each index's usage map starts out listing just its root page.
            index.usageMapPointer = maps.add({index.rootPage});
        }
        TableDefExtras extras;
        extras.sortOrder = s.info.sortOrder;
        extras.sortOrderVersion = s.info.sortOrderVersion;
        for (const Column &column : table.columns)
            if (column.isLongValue())
                extras.longValueMaps.push_back({column.number, maps.add(), maps.add()});
        s.definitionPages().create(table, extras);

        TableWriter &catalog = s.catalogWriter();
        // The row id is kept in the catalog entry, and dropTable later erases the catalog row by
        // it.
        const Inserted row = catalog.insert(s.catalog->newTableRow(table.name, table.firstPage, nowInAccessDays()));
        s.writeCounters(catalog);
        // The in-memory catalog changes only after the pages have been written.
        s.catalog->added({table.name, table.firstPage, row.id, false});
        s.reader.reset();
    }); });
}

void Writer::dropTable(std::string_view name)
{
    State &s = *state_;
    s.atomically([&] {
        // A copy, since the catalog entry is removed below while its name is still being passed
        // in.
        const Catalog::Table entry = s.userTable(name);
        const std::shared_ptr<TableDef> table = s.definition(entry);
        // The other table's side of a relationship would be left pointing at nothing.
        for (const Index &index : table->indexes)
            if (index.isForeignKey())
                throw Error("table \"" + table->name + "\" takes part in a relationship (index \"" + index.name +
                            "\"), which must be removed first");
        DefinitionPages definitions = s.definitionPages();
        // Read before the definition pages are released, since they are needed to remove the
        // long-value maps.
        const std::vector<LongValueColumnMaps> longValueMaps = definitions.longValueMaps(*table);
        // No cached writer may keep referring to pages that are about to be released.
        s.forgetWriter(entry.page);
        for (const RealIndex &index : table->realIndexes)
            s.releaseMapped(index.usageMapPointer, table->firstPage);
        TableStore(*s.pages, s.info, *table).releaseAll();
        s.removeMapRows(*table, longValueMaps);
        definitions.release(table->firstPage);
        s.definitions.erase(entry.page);

        TableWriter &catalog = s.catalogWriter();
        catalog.erase({entry.row});
        s.writeCounters(catalog);
        // Rows of MSysACEs whose ObjectId equals the table's first page go with it.
        s.eraseRowsOf("MSysACEs", "ObjectId", entry.page);
        s.catalog->removed(entry.name);
        s.reader.reset();
    });
}

void Writer::createIndex(std::string_view tableName, const IndexSpec &index)
{
    State &s = *state_;
    s.growing(tableName, [&] { s.atomically([&] {
        const Catalog::Table &entry = s.userTable(tableName);
        const std::shared_ptr<TableDef> old = s.definition(entry);
        // Taken from the old definition so that the rewrite keeps the sort order and the
        // long-value maps.
        const TableDefExtras extras = s.definitionPages().extrasOf(*old);
        TableDef changed = withIndex(*old, index);
        // The new B-tree is taken to be the last real index withIndex leaves.
        RealIndex &added = changed.realIndexes.back();
        added.rootPage = newEmptyIndexRoot(*s.pages, changed.firstPage);
        // The new map row lists the root page as its only page, like the ones createTable makes.
        added.usageMapPointer = MapRows(*s.pages, changed.usageMapPointer >> 8).add({added.rootPage});
        s.redefine(changed, extras);
        TableWriter &rows = s.writer(entry);
        // Existing rows are entered after redefine, through a writer built from the new
        // definition.
        rows.fillIndex(added.number);
        s.writeCounters(rows);
    }); });
}

std::string Writer::createRelationship(const Relationship &wanted)
{
    State &s = *state_;
    return s.atomically([&] {
        const Catalog::Table primaryEntry = s.userTable(wanted.primaryTable);
        const Catalog::Table foreignEntry = s.userTable(wanted.foreignTable);
        const Catalog::Table *rowsEntry = s.catalog->find("MSysRelationships");
        // A missing MSysRelationships is an error here, unlike in eraseRowsOf, since the
        // relationship cannot be stored without it.
        if (rowsEntry == nullptr)
            throw Error(s.path.string() + ": there is no MSysRelationships table");
        const Catalog::Table rowsTable = *rowsEntry;
        const RelationshipCatalog known = readRelationshipCatalog(s.pages, s.definition(*s.catalog->find("MSysObjects")));
        Relationship relationship = wanted;
        relationship.primaryTable = primaryEntry.name;
        relationship.foreignTable = foreignEntry.name;
        // The name must differ from every known relationship and every index of the foreign table.
        std::vector<std::string> taken = known.names;
        for (const Index &index : s.definition(foreignEntry)->indexes)
            taken.push_back(index.name);
        relationship.name = uniqueRelationshipName(relationship, taken);
        // Checked before anything is written.
        checkRelationship(*s.definition(primaryEntry), *s.definition(foreignEntry), relationship);
        // Only an enforced relationship changes the tables' indexes; otherwise only the rows below
        // are written.
        if (relationship.enforced) {
            RelationshipIndexes planned =
                planRelationshipIndexes(*s.definition(primaryEntry), *s.definition(foreignEntry), relationship);
            if (planned.foreignRealIndexAdded) {
                RealIndex &added = planned.foreign.realIndexes.back();
                added.rootPage = newEmptyIndexRoot(*s.pages, planned.foreign.firstPage);
                added.usageMapPointer = MapRows(*s.pages, planned.foreign.usageMapPointer >> 8).add({added.rootPage});
            }
            // When both sides are one table, that table is rewritten only once, from the foreign
            // plan.
            if (!planned.sameTable)
                s.redefine(planned.primary, s.definitionPages().extrasOf(*s.definition(primaryEntry)));
            s.redefine(planned.foreign, s.definitionPages().extrasOf(*s.definition(foreignEntry)));
            if (planned.foreignRealIndexAdded) {
                TableWriter &rows = s.writer(foreignEntry);
                // The added B-tree is filled only after the foreign table has been redefined.
                rows.fillIndex(planned.foreign.realIndexes.back().number);
                s.writeCounters(rows);
            }
        }
        TableWriter &rows = s.writer(rowsTable);
        for (const std::vector<Value> &row : relationshipRows(*rows.definition(), relationship))
            rows.insert(row);
        s.writeCounters(rows);
        TableWriter &catalog = s.catalogWriter();
        // The catalog's object row takes the next id and the container read from the relationship
        // catalog.
        catalog.insert(relationshipObjectRow(*catalog.definition(), relationship.name, known.nextId, known.container,
                                             nowInAccessDays()));
        s.writeCounters(catalog);
        s.reader.reset();
        // The name actually used, which may differ from the one asked for.
        return relationship.name;
    });
}

void Writer::dropIndex(std::string_view tableName, std::string_view indexName)
{
    State &s = *state_;
    s.atomically([&] {
        const Catalog::Table &entry = s.userTable(tableName);
        const std::shared_ptr<TableDef> old = s.definition(entry);
        const TableDefExtras extras = s.definitionPages().extrasOf(*old);
        TableDef changed = *old;
        const auto logical = std::find_if(changed.indexes.begin(), changed.indexes.end(),
                                          [&](const Index &i) { return namesEqual(i.name, indexName); });
        if (logical == changed.indexes.end())
            throw Error("table \"" + old->name + "\" has no index \"" + std::string(indexName) + "\"");
        if (logical->isForeignKey())
            throw Error("table \"" + old->name + "\": the index \"" + logical->name +
                        "\" belongs to a relationship and cannot be dropped alone");
        // The B-tree number is kept before the logical index is erased.
        const std::uint32_t real = logical->realIndexNumber;
        changed.indexes.erase(logical);
        // Logical numbers are closed up: indexes 0, 1, 2 with 1 dropped become 0 and 1.
        for (std::uint32_t i = 0; i < changed.indexes.size(); ++i)
            changed.indexes[i].number = i;
        // A B-tree that no other index name shares goes, and those after it move up.
        if (std::none_of(changed.indexes.begin(), changed.indexes.end(), [&](const Index &i) { return i.realIndexNumber == real; })) {
            // Its pages are given back before its map row is removed.
            s.releaseMapped(changed.realIndexes[real].usageMapPointer, changed.firstPage);
            MapRows::remove(*s.pages, {changed.realIndexes[real].usageMapPointer});
            changed.realIndexes.erase(changed.realIndexes.begin() + real);
            // With B-trees 0, 1, 2 and 1 removed, the old 2 becomes 1, and every logical index
            // that named 2 now names 1.
            for (std::uint32_t i = 0; i < changed.realIndexes.size(); ++i)
                changed.realIndexes[i].number = i;
            for (Index &i : changed.indexes)
                if (i.realIndexNumber > real)
                    --i.realIndexNumber;
        }
        s.redefine(changed, extras);
    });
}

void Writer::addColumn(std::string_view tableName, const ColumnSpec &column)
{
    State &s = *state_;
    s.growing(tableName, [&] { s.atomically([&] {
        const Catalog::Table &entry = s.userTable(tableName);
        const std::shared_ptr<TableDef> old = s.definition(entry);
        TableDefExtras extras = s.definitionPages().extrasOf(*old);
        // Decided by the row count in the cached definition, so such columns can be added only to
        // an empty table.
        if ((column.required || column.autoNumber) && old->rowCount > 0)
            throw Error("table \"" + old->name + "\": the column \"" + column.name +
                        "\" would be empty in the existing rows, which a required or AutoNumber column cannot be");
        TableDef changed = withColumn(*old, column);
        // withColumn puts the new column last.
        const Column &added = changed.columns.back();
        if (added.isLongValue()) {
            // A long-value column gets a usage and a free map, like those createTable makes.
            MapRows maps(*s.pages, changed.usageMapPointer >> 8);
            extras.longValueMaps.push_back({added.number, maps.add(), maps.add()});
        }
        s.redefine(changed, extras);
    }); });
}

std::vector<std::string> Writer::tableNames() const
{
    std::vector<std::string> names;
    // System tables are left out; the order is the one the catalog gives.
    for (const Catalog::Table &table : state_->catalog->tables())
        if (!table.system)
            names.push_back(table.name);
    return names;
}

std::shared_ptr<const TableDef> Writer::tableDef(std::string_view name) const
{
    // Although const, this can fill the definition cache, since State is reached through a
    // pointer.
    return state_->definition(state_->userTable(name));
}

std::int64_t Writer::insert(std::string_view table, const std::vector<Value> &row)
{
    State &s = *state_;
    return s.growing(table, [&] { return s.insert(table, row); });
}

std::int64_t Writer::insert(std::string_view table, std::vector<Value> &&row)
{
    State &s = *state_;
    // The writer may change the row in place before the insert, which this overload allows because
    // the caller gave the vector away.
    s.writer(table).numberInPlace(row);
    return s.growing(table, [&] { return s.insert(table, row); });
}

Cursor Writer::scan(std::string_view table) const
{
    // Reads through the shared pages without making a table writer.
    return Cursor(state_->pages, state_->definition(state_->userTable(table)));
}

std::vector<RowId> Writer::find(std::string_view table, std::string_view index, const std::vector<Value> &key,
                                std::size_t columns) const
{
    State &s = *state_;
    const std::shared_ptr<TableDef> definition = s.definition(s.userTable(table));
    for (const Index &logical : definition->indexes)
        if (namesEqual(logical.name, index))
            return s.writer(table).find(definition->realIndexes.at(logical.realIndexNumber), key, columns);
    throw Error("table \"" + definition->name + "\" has no index \"" + std::string(index) + "\"");
}

std::vector<Value> Writer::read(std::string_view table, RowId id) const
{
    // Makes and caches a writer if the table has none yet.
    return state_->writer(table).read(id);
}

std::size_t Writer::update(std::string_view table, std::vector<RowChange> changes)
{
    State &s = *state_;
    return s.growing(table, [&] { return s.atomically([&] {
        TableWriter &rows = s.writer(table);
        // The count returned is the one the table writer reports.
        const std::size_t changed = rows.update(std::move(changes));
        s.writeCounters(rows);
        return changed;
    }); });
}

std::size_t Writer::erase(std::string_view table, std::vector<RowId> ids)
{
    State &s = *state_;
    return s.growing(table, [&] { return s.atomically([&] {
        TableWriter &rows = s.writer(table);
        const std::size_t erased = rows.erase(std::move(ids));
        s.writeCounters(rows);
        return erased;
    }); });
}

std::shared_ptr<const Database> Writer::database() const
{
    State &s = *state_;
    // Made on first use and reset by every design change, so the next call opens a fresh Database
    // over the same pages.
    if (!s.reader)
        s.reader = Database::openPages(s.pages);
    return s.reader;
}

void Writer::atomically(const std::function<void()> &change)
{
    // The std::function takes the void branch of State::atomically.
    state_->atomically(change);
}

void Writer::commit()
{
    try {
        state_->pages->commit();
    } catch (const CommitError &) {
        // The pages are back at the last commit; objects read from the failed transaction go.
        // A store that refuses everything now fails the reading too, and the caller learns
        // that from the error at hand.
        try {
            // An Error from the reload is swallowed, so that the CommitError reaches the caller.
            state_->reload();
        } catch (const Error &) {
        }
        throw;
    }
}

void Writer::commitInBackground()
{
    state_->pages->commitInBackground();
}

void Writer::rollback()
{
    state_->pages->rollback();
    // The caches may describe changes that were just discarded, so they are rebuilt from the
    // pages.
    state_->reload();
}

} // namespace accessdb
