// Rows stored, changed and erased page by page, read back through the reader and checked.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include "storage/MemoryPages.h"
#include "storage/UsageMapEditor.h"
#include "table/DataPage.h"
#include "table/TableStore.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

using namespace accessdb;

namespace {

std::uint64_t key(RowId id)
{
    return std::uint64_t(id.page) << 8 | id.row;
}

using Rows = std::map<std::uint64_t, std::vector<Value>>;

// A table's rows in memory pages, changed through a TableStore and read back with the reader.
class StoredTable {
public:
    // A new database holding one empty table of the columns.
    explicit StoredTable(const std::vector<ColumnSpec> &columns) : name_("T")
    {
        const auto path = folder_.path() / "t.accdb";
        {
            auto writer = Writer::create(path);
            writer->createTable({name_, columns, {}});
            writer->commit();
        }
        load(readBytes(path));
    }
    // A table of a database file made elsewhere.
    StoredTable(const std::filesystem::path &file, std::string table) : name_(std::move(table)) { load(readBytes(file)); }

    TableStore &store() { return *store_; }
    MemoryPages &pages() { return *pages_; }
    TableDef &definition() { return definition_; }

    // The rows the reader finds in the pages as they are now, by id.
    Rows reread() const
    {
        const auto db = Database::openBytes(pages_->fileBytes(), "reread");
        Rows rows;
        for (Cursor cursor = db->cursor(name_); cursor.next();)
            EXPECT_TRUE(rows.emplace(key(cursor.rowId()), cursor.values()).second);
        return rows;
    }
    // The checker's findings, less those about indexes when the store was used without them.
    std::vector<std::string> problems(bool withIndexes = true) const
    {
        const auto db = Database::openBytes(pages_->fileBytes(), "reread");
        std::vector<std::string> found;
        for (const CheckProblem &problem : Checker(*db).run().problems)
            if (withIndexes || problem.index.empty())
                found.push_back(problem.table + " " + problem.index + ": " + problem.message);
        return found;
    }
    // Live rows on pages of the owner that carry the flag (0: any live row).
    std::size_t countRows(std::uint32_t owner, std::uint16_t flag = 0)
    {
        std::size_t count = 0;
        for (std::uint32_t number = 1; number < pages_->pageCount(); ++number) {
            const PageData page = pages_->page(number);
            const ByteView view = PageFile::view(page);
            if (!DataPage::belongsTo(view, owner))
                continue;
            for (std::uint16_t row = 0; row < rowSlotCount(pages_->format(), view); ++row) {
                const RowSlot slot = rowSlot(pages_->format(), view, row);
                count += !slot.deleted && (flag == 0 || slot.overflow);
            }
        }
        return count;
    }

    // Long-value pages, with live rows or without.
    std::set<std::uint32_t> longValuePages(bool withLiveRowsOnly = false)
    {
        std::set<std::uint32_t> found;
        for (std::uint32_t number = 1; number < pages_->pageCount(); ++number) {
            const MutablePage page = pages_->modify(number);
            if (DataPage::belongsTo(ByteView(page->data(), page->size()), DataPage::longValueOwner) &&
                (!withLiveRowsOnly || DataPage(pages_->format(), *page).hasLiveRows()))
                found.insert(number);
        }
        return found;
    }
    std::set<std::uint32_t> listed(std::uint32_t mapPointer)
    {
        const std::vector<std::uint32_t> pages = UsageMapEditor(*pages_, mapPointer).pages();
        return {pages.begin(), pages.end()};
    }
    // Every page the long-value columns' maps list.
    std::set<std::uint32_t> listedForLongValues()
    {
        std::set<std::uint32_t> all;
        for (const LongValueColumnMaps &maps : definition_.longValueMaps)
            all.merge(listed(maps.usageMapPointer));
        return all;
    }

    // Data and long-value pages whose free-space field differs from the room their rows leave.
    std::vector<std::uint32_t> wrongFreeSpace()
    {
        std::vector<std::uint32_t> wrong;
        for (std::uint32_t number = 1; number < pages_->pageCount(); ++number) {
            const PageData page = pages_->page(number);
            const ByteView view = PageFile::view(page);
            if (!DataPage::belongsTo(view, definition_.firstPage) && !DataPage::belongsTo(view, DataPage::longValueOwner))
                continue;
            const std::uint16_t count = rowSlotCount(pages_->format(), view);
            const std::size_t rowsStart = count == 0 ? view.size() : view.u16(12 + 2u * count) & 0x1FFFu;
            if (view.u16(2) != rowsStart - 14 - 2u * count)
                wrong.push_back(number);
        }
        return wrong;
    }

private:
    void load(const std::vector<std::uint8_t> &bytes)
    {
        db_ = Database::openBytes(bytes, "original");
        definition_ = *db_->tableDef(name_);
        pages_ = std::make_unique<MemoryPages>(db_->format(), bytes);
        store_ = std::make_unique<TableStore>(*pages_, db_->info(), definition_);
    }

    TempFolder folder_;
    std::string name_;
    std::unique_ptr<Database> db_;
    TableDef definition_;
    std::unique_ptr<MemoryPages> pages_;
    std::unique_ptr<TableStore> store_;
};

std::vector<ColumnSpec> mixedColumns()
{
    ColumnSpec text{"t", ColumnType::Text};
    text.length = 50;
    return {{"n", ColumnType::Long}, text, {"m", ColumnType::Memo}, {"d", ColumnType::Double},
            {"b", ColumnType::Boolean}, {"o", ColumnType::Ole}};
}

class RandomRows {
public:
    explicit RandomRows(unsigned seed) : random_(seed) {}
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string text(int maxLength)
    {
        std::string out;
        for (int i = number(0, maxLength); i > 0; --i)
            out += number(0, 9) == 0 ? "\xC3\xA9" : std::string(1, static_cast<char>(number('a', 'z')));
        return out;
    }
    // Long values mostly inside the row, sometimes on a page of their own or across pages.
    Value longText()
    {
        const int kind = number(0, 9);
        return kind == 0 ? Value{} : Value{text(kind < 7 ? 30 : kind < 9 ? 3000 : 9000)};
    }
    Value bytes()
    {
        const int kind = number(0, 9);
        if (kind == 0)
            return Value{};
        Binary out(static_cast<std::size_t>(number(0, kind < 8 ? 60 : 5000)));
        for (auto &b : out)
            b = static_cast<std::uint8_t>(number(0, 255));
        return out;
    }
    std::vector<Value> row()
    {
        return {std::int64_t{number(-1000000, 1000000)}, text(number(0, 3) ? 8 : 50), longText(),
                number(-100000, 100000) / 7.0, number(0, 1) == 1, bytes()};
    }

private:
    std::mt19937 random_;
};

TEST(TableStoreTest, RandomChangesMatchAModel)
{
    StoredTable table(mixedColumns());
    RandomRows random(7);
    Rows model;
    std::vector<RowId> ids;
    for (int step = 0; step < 3000; ++step) {
        const int action = ids.empty() ? 0 : random.number(0, 3);
        if (action <= 1) {
            auto values = random.row();
            const RowId id = table.store().insert(values);
            ASSERT_TRUE(model.emplace(key(id), values).second) << "id given twice";
            ids.push_back(id);
            continue;
        }
        const std::size_t which = static_cast<std::size_t>(random.number(0, int(ids.size()) - 1));
        const RowId id = ids[which];
        if (action == 2) {
            auto values = random.row();
            ASSERT_EQ(table.store().update(id, values), id);
            model[key(id)] = values;
        } else {
            table.store().erase(id);
            model.erase(key(id));
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(which));
        }
        if (step % 500 == 0)
            for (const RowId each : ids)
                ASSERT_EQ(table.store().read(each), model[key(each)]);
    }
    EXPECT_EQ(table.definition().rowCount, model.size());
    EXPECT_GT(table.countRows(table.definition().firstPage, DataPage::overflowFlag), 0u) << "no row overflowed";
    EXPECT_EQ(table.reread(), model);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
    EXPECT_EQ(table.wrongFreeSpace(), std::vector<std::uint32_t>{});
    // Overflow rows and dead rows as other readers meet them.
    TempFolder folder;
    writetest::expectEveryReaderAgrees(folder.write("churned.accdb", table.pages().fileBytes()), {"T"});
}

TEST(TableStoreTest, GrownRowMovesAndComesBackUnderItsId)
{
    ColumnSpec text{"t", ColumnType::Text};
    text.length = 255;
    StoredTable table({{"n", ColumnType::Long}, text});
    std::vector<RowId> ids;
    while (ids.empty() || ids.back().page == ids.front().page) // the first page full
        ids.push_back(table.store().insert({std::int64_t(ids.size()), std::string(45, 'a')}));
    const RowId grown = ids[3];
    const std::vector<Value> big{std::int64_t{3}, std::string(255, 'z')};
    table.store().update(grown, big);
    EXPECT_EQ(table.countRows(table.definition().firstPage, DataPage::overflowFlag), 1u);
    EXPECT_EQ(table.store().read(grown), big);
    Rows rows = table.reread();
    EXPECT_EQ(rows.size(), ids.size());
    EXPECT_EQ(rows[key(grown)], big);

    const std::vector<Value> small{std::int64_t{3}, std::string("small")};
    table.store().update(grown, small);
    EXPECT_EQ(table.countRows(table.definition().firstPage, DataPage::overflowFlag), 0u);
    EXPECT_EQ(table.reread()[key(grown)], small);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
}

TEST(TableStoreTest, ScanMeetsEachRowOnceWhileItsRowsChange)
{
    // As a DELETE or UPDATE statement walks a table: rows behind the cursor are erased or grow
    // onto other pages (which the cursor reaches later) while it moves on.
    ColumnSpec text{"t", ColumnType::Text};
    text.length = 255;
    StoredTable table({{"n", ColumnType::Long}, text});
    Rows model;
    for (int i = 0; i < 300; ++i) {
        const std::vector<Value> values{std::int64_t{i}, std::string(40, 'a')};
        model[key(table.store().insert(values))] = values;
    }
    std::set<std::uint64_t> met;
    for (Cursor cursor = table.store().scan(); cursor.next();) {
        const RowId id = cursor.rowId();
        EXPECT_TRUE(met.insert(key(id)).second) << "met twice";
        if (std::get<std::int64_t>(cursor.values()[0]) % 2 == 0) {
            table.store().erase(id);
            model.erase(key(id));
        } else {
            model[key(id)] = {cursor.values()[0], std::string(255, 'b')};
            table.store().update(id, model[key(id)]);
        }
    }
    EXPECT_EQ(met.size(), 300u);
    EXPECT_GT(table.countRows(table.definition().firstPage, DataPage::overflowFlag), 0u);
    EXPECT_EQ(table.reread(), model);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
}

TEST(TableStoreTest, LongValuesOfEverySizeReadBackAndAreFreed)
{
    // Around each boundary: inside the row (64 bytes), one row of a page (4080), chains of parts.
    const std::size_t sizes[] = {0, 1, 64, 65, 4080, 4081, 8153, 1 << 20};
    StoredTable table({{"n", ColumnType::Long}, {"m", ColumnType::Memo}, {"o", ColumnType::Ole}});
    RandomRows random(3);
    const auto valuesOf = [&](std::size_t size) {
        std::string memo;
        while (memo.size() < size)
            memo += memo.size() / 97 % 2 ? "\xE2\x82\xAC" : "a"; // compressible and wide runs
        Binary ole(size);
        for (auto &b : ole)
            b = static_cast<std::uint8_t>(random.number(0, 255));
        return std::vector<Value>{std::int64_t(size), memo, ole};
    };
    Rows model;
    std::vector<RowId> ids;
    for (std::size_t size : sizes) {
        const auto values = valuesOf(size);
        ids.push_back(table.store().insert(values));
        model[key(ids.back())] = values;
        EXPECT_EQ(table.store().read(ids.back()), values) << "size " << size;
    }
    // Each row takes the next row's size: every kind of value replaced by every other.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto values = valuesOf(sizes[(i + 1) % std::size(sizes)]);
        table.store().update(ids[i], values);
        model[key(ids[i])] = values;
        EXPECT_EQ(table.store().read(ids[i]), values) << "size " << sizes[(i + 1) % std::size(sizes)];
    }
    EXPECT_EQ(table.reread(), model);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
    for (const RowId id : ids)
        table.store().erase(id);
    EXPECT_EQ(table.countRows(DataPage::longValueOwner), 0u) << "long-value parts left behind";
    EXPECT_EQ(table.reread(), Rows{});
}

TEST(TableStoreTest, ChurnReusesFreedSpace)
{
    StoredTable table({{"n", ColumnType::Long}, {"m", ColumnType::Memo}});
    std::uint32_t pagesAfterFirstRound = 0;
    for (int round = 0; round < 10; ++round) {
        std::vector<RowId> ids;
        for (int i = 0; i < 400; ++i)
            ids.push_back(table.store().insert({std::int64_t{i}, std::string(600 + i, 'a' + round)}));
        for (const RowId id : ids) // memos of other sizes, some inside the row
            table.store().update(id, {std::int64_t{round}, std::string((id.row * 37u) % 3000, 'z')});
        for (const RowId id : ids)
            table.store().erase(id);
        if (round == 0)
            pagesAfterFirstRound = table.pages().pageCount();
    }
    EXPECT_EQ(table.pages().pageCount(), pagesAfterFirstRound);
    EXPECT_EQ(table.definition().rowCount, 0u);
    EXPECT_EQ(table.reread(), Rows{});
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
}

TEST(TableStoreTest, DeadRowNumbersTakeNewRowsOnAFullOffsetTable)
{
    StoredTable table({{"n", ColumnType::Long}});
    std::vector<RowId> ids;
    for (int i = 0; i < 255; ++i) // 255 rows of 7 bytes: the offset table is full, the page is not
        ids.push_back(table.store().insert({std::int64_t{i}}));
    ASSERT_EQ(ids.front().page, ids.back().page);
    table.store().erase(ids[7]);
    const RowId reused = table.store().insert({std::int64_t{1000}});
    EXPECT_EQ(reused, ids[7]);
    EXPECT_EQ(table.store().read(reused), std::vector<Value>{std::int64_t{1000}});
    const RowId next = table.store().insert({std::int64_t{1001}});
    EXPECT_NE(next.page, ids[0].page);
    EXPECT_EQ(table.reread().size(), 256u);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
}

TEST(TableStoreTest, PagesTheUsageMapDoesNotListStayUnfilled)
{
    // A damaged free-space map may list a page the usage map does not: rows put there would be
    // lost to every reader.
    StoredTable table({{"n", ColumnType::Long}});
    const RowId first = table.store().insert({std::int64_t{1}});
    UsageMapEditor(table.pages(), table.definition().usageMapPointer).remove(first.page);
    ASSERT_TRUE(UsageMapEditor(table.pages(), table.definition().freeMapPointer).contains(first.page));
    table.store().reset();
    const RowId second = table.store().insert({std::int64_t{2}});
    EXPECT_NE(second.page, first.page);
    EXPECT_EQ(table.reread(), (Rows{{key(second), {std::int64_t{2}}}}));
}

// A definition written elsewhere may give a fixed-size column fewer bytes than its values take:
// such a row is refused, never written past the row's fixed area.
TEST(TableStoreTest, AFixedColumnNarrowerThanItsValuesIsRefused)
{
    StoredTable table({{"First", ColumnType::Long}, {"Last", ColumnType::Double}});
    TableDef narrow = table.definition();
    narrow.columns.back().length = 4;
    RowEncoder encoder(table.pages().format(), narrow);
    std::vector<std::uint8_t> row;
    EXPECT_TRUE(encoder.encode({std::int64_t{1}, Value{}}, nullptr, row));
    EXPECT_THROW(encoder.encode({std::int64_t{1}, 2.5}, nullptr, row), Error);
}

// A damaged definition may number a column 65535, one past what the row's column count can hold
// (found by fuzzing: its null-mask bit fell outside the row). The table is refused as damaged.
TEST(TableStoreTest, AColumnNumberBeyondTheRowsColumnCountIsRefused)
{
    StoredTable table({{"First", ColumnType::Long}, {"Last", ColumnType::Long}});
    TableDef damaged = table.definition();
    damaged.columns.back().number = 0xFFFF;
    EXPECT_THROW(RowEncoder(table.pages().format(), damaged), Error);
}

TEST(TableStoreTest, MissingRowsAreRefused)
{
    StoredTable table({{"n", ColumnType::Long}});
    const RowId live = table.store().insert({std::int64_t{1}});
    const RowId erased = table.store().insert({std::int64_t{2}});
    table.store().erase(erased);
    const RowId cases[] = {erased, {live.page, 9}, {0, 0}, {table.definition().firstPage, 0},
                           {table.pages().pageCount(), 0}};
    for (const RowId id : cases) {
        EXPECT_THROW(table.store().read(id), Error) << id.page << "/" << id.row;
        EXPECT_THROW(table.store().update(id, {std::int64_t{3}}), Error) << id.page << "/" << id.row;
        EXPECT_THROW(table.store().erase(id), Error) << id.page << "/" << id.row;
    }
    EXPECT_EQ(table.reread(), (Rows{{key(live), {std::int64_t{1}}}}));
}

TEST(TableStoreTest, RolledBackPagesAreForgottenAfterReset)
{
    StoredTable table(mixedColumns());
    RandomRows random(11);
    const RowId kept = table.store().insert(random.row());
    const std::uint32_t rowCount = table.definition().rowCount;
    const std::size_t savepoint = table.pages().savepoint();
    for (int i = 0; i < 300; ++i) // new data and long-value pages
        table.store().insert(random.row());
    table.pages().rollbackTo(savepoint);
    table.store().reset();
    table.definition().rowCount = rowCount; // the caller's part
    Rows model{{key(kept), table.store().read(kept)}};
    for (int i = 0; i < 50; ++i) {
        auto values = random.row();
        model[key(table.store().insert(values))] = values;
    }
    EXPECT_EQ(table.reread(), model);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
}

// Tables Access made: rows it wrote (with its own overflow and deleted rows) grow, move and go.
TEST(TableStoreTest, AccessMadeRowsChangeAndStayReadable)
{
    const std::string fixtures = ACCESSDB_FIXTURES_DIR;
    std::size_t changed = 0;
    for (const std::string file :
         {"compIndexTestV2000.mdb", "overflowTestV2000.mdb", "overflowTestV2007.accdb", "delTestV2000.mdb", "test2V2000.mdb"}) {
        const auto db = Database::open(fixtures + "/" + file);
        for (const std::string &name : db->tableNames()) {
            SCOPED_TRACE(file + " " + name);
            StoredTable table(fixtures + "/" + file, name);
            Rows model = table.reread();
            for (auto &[id, values] : model) {
                const RowId row = RowId::fromPointer(static_cast<std::uint32_t>(id));
                // Text grows to its column's length, which moves rows off full pages.
                for (std::size_t c = 0; c < values.size(); ++c)
                    if (table.definition().columns[c].type() == ColumnType::Text && !isNull(values[c]))
                        values[c] = std::string(table.definition().columns[c].textLength(true), 'x');
                if (changed++ % 3 == 2) {
                    table.store().erase(row);
                    values.clear();
                } else {
                    table.store().update(row, values);
                }
            }
            std::erase_if(model, [](const auto &entry) { return entry.second.empty(); });
            EXPECT_EQ(table.reread(), model);
            EXPECT_EQ(table.problems(false), std::vector<std::string>{});
            EXPECT_EQ(table.wrongFreeSpace(), std::vector<std::uint32_t>{});
        }
    }
    EXPECT_GT(changed, 500u);
}

// Long-value pages are listed in the maps of the column whose values they hold, as Access lists
// them; a page whose values are all freed leaves the maps and goes back to the file.
TEST(TableStoreTest, EachLongValueColumnListsItsPagesAndEmptiedPagesGoBack)
{
    StoredTable table({{"n", ColumnType::Long}, {"m", ColumnType::Memo}, {"o", ColumnType::Ole}});
    const TableDef &definition = table.definition();
    const LongValueColumnMaps *memoMaps = definition.longValueMapsOf(definition.column("m")->number);
    const LongValueColumnMaps *oleMaps = definition.longValueMapsOf(definition.column("o")->number);
    ASSERT_TRUE(memoMaps && oleMaps);
    const auto memoRow = [](int i) { return std::vector<Value>{std::int64_t{i}, std::string(1000 + 3400 * i, 'm'), Value{}}; };
    const auto oleRow = [](int i) { return std::vector<Value>{std::int64_t{i}, Value{}, Binary(1000 + 3400 * i, 0x5A)}; };
    std::vector<RowId> ids;
    for (int i = 0; i < 30; ++i)
        ids.push_back(table.store().insert(memoRow(i)));
    const std::set<std::uint32_t> memoPages = table.longValuePages();
    for (int i = 0; i < 30; ++i)
        ids.push_back(table.store().insert(oleRow(i)));
    std::set<std::uint32_t> olePages = table.longValuePages();
    for (const std::uint32_t page : memoPages)
        olePages.erase(page);
    EXPECT_EQ(table.listed(memoMaps->usageMapPointer), memoPages);
    EXPECT_EQ(table.listed(oleMaps->usageMapPointer), olePages);
    for (const LongValueColumnMaps *maps : {memoMaps, oleMaps})
        for (const std::uint32_t page : table.listed(maps->freeMapPointer))
            EXPECT_TRUE(table.listed(maps->usageMapPointer).contains(page)) << page;
    EXPECT_EQ(table.problems(), std::vector<std::string>{});

    const std::uint32_t pageCount = table.pages().pageCount();
    for (const RowId id : ids)
        table.store().erase(id);
    EXPECT_EQ(table.countRows(DataPage::longValueOwner), 0u);
    for (const LongValueColumnMaps *maps : {memoMaps, oleMaps}) {
        EXPECT_EQ(table.listed(maps->usageMapPointer), std::set<std::uint32_t>{});
        EXPECT_EQ(table.listed(maps->freeMapPointer), std::set<std::uint32_t>{});
    }
    // The pages given back take the same values again.
    for (int i = 0; i < 30; ++i)
        table.store().insert(memoRow(i));
    for (int i = 0; i < 30; ++i)
        table.store().insert(oleRow(i));
    EXPECT_EQ(table.pages().pageCount(), pageCount);
    EXPECT_EQ(table.problems(), std::vector<std::string>{});
}

// An Access-made table whose long values its columns' maps list: values rewritten again and
// again in all sizes stay readable to every reader, and new pages are listed as Access lists its
// own.
TEST(TableStoreTest, AccessMadeLongValuesChurnInTheirColumnsMaps)
{
    const std::string file = std::string(ACCESSDB_FIXTURES_DIR) + "/test2V2000.mdb";
    StoredTable table(file, "MSP_PROJECTS");
    ASSERT_FALSE(table.definition().longValueMaps.empty());
    const auto unlistedLivePages = [&] {
        std::set<std::uint32_t> unlisted = table.longValuePages(true);
        for (const std::uint32_t page : table.listedForLongValues())
            unlisted.erase(page);
        return unlisted;
    };
    const std::set<std::uint32_t> unlisted = unlistedLivePages();
    Rows model = table.reread();
    ASSERT_FALSE(model.empty());
    for (int round = 0; round < 40; ++round) {
        RandomRows random(static_cast<unsigned>(round % 5));
        for (auto &[id, values] : model) {
            for (std::size_t c = 0; c < values.size(); ++c) {
                const Column &column = table.definition().columns[c];
                const std::size_t size = static_cast<std::size_t>(random.number(1000, 100000));
                if (column.type() == ColumnType::Memo)
                    values[c] = std::string(size, static_cast<char>(random.number('a', 'z')));
                else if (column.type() == ColumnType::Ole)
                    values[c] = Binary(size, static_cast<std::uint8_t>(round));
            }
            table.store().update(RowId::fromPointer(static_cast<std::uint32_t>(id)), values);
        }
    }
    EXPECT_EQ(unlistedLivePages(), unlisted) << "new long-value pages left out of the maps";
    EXPECT_EQ(table.reread(), model);
    EXPECT_EQ(table.problems(false), std::vector<std::string>{});
    EXPECT_EQ(table.wrongFreeSpace(), std::vector<std::uint32_t>{});
    TempFolder folder;
    writetest::expectEveryReaderAgrees(folder.write("churned.mdb", table.pages().fileBytes()), {"MSP_PROJECTS"});
}

// Memos and OLE values of 1 KB to 100 KB rewritten over many commits, each in a writer of its
// own: the room freed in earlier sessions is found again through the columns' maps, and pages
// emptied go back, so the file stops growing.
TEST(TableStoreTest, LongValueChurnOverManySessionsKeepsTheFileBounded)
{
    for (const char *extension : {".mdb", ".accdb"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        const auto path = folder.path() / (std::string("churn") + extension);
        RandomRows random(9);
        const auto row = [&random](int n) {
            return std::vector<Value>{std::int64_t{n}, std::string(random.number(1000, 100000), static_cast<char>(random.number('a', 'z'))),
                                      Binary(static_cast<std::size_t>(random.number(1000, 100000)), static_cast<std::uint8_t>(n))};
        };
        {
            auto writer = Writer::create(path);
            writer->createTable({"T", {{"n", ColumnType::Long}, {"m", ColumnType::Memo}, {"o", ColumnType::Ole}}, {}});
            for (int n = 0; n < 12; ++n)
                writer->insert("T", row(n));
            writer->commit();
        }
        // The sizes come round every five rounds: after the first five, the file holds all it needs.
        std::uintmax_t sizeAfterFirstRounds = 0;
        for (int round = 0; round < 30; ++round) {
            random = RandomRows(static_cast<unsigned>(round % 5));
            auto writer = Writer::open(path);
            const writetest::WriterRows rows = writetest::writerRows(*writer, "T");
            std::vector<RowChange> changes;
            for (std::size_t i = 1; i < rows.ids.size(); ++i)
                changes.push_back({rows.ids[i], row(round)});
            writer->update("T", changes);
            writer->erase("T", {rows.ids[0]});
            writer->insert("T", row(round));
            writer->commit();
            if (round == 4)
                sizeAfterFirstRounds = std::filesystem::file_size(path);
        }
        EXPECT_LE(std::filesystem::file_size(path), sizeAfterFirstRounds);
        writetest::expectEveryReaderAgrees(path, {"T"});
    }
}

} // namespace
