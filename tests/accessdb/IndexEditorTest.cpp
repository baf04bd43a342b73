// Index trees changed entry by entry: random inserts and erases agree with a model after every
// batch, also batches the store rolls back (the tree's shape verified by the reader's IndexTree
// and the Access layout of its intermediate pages, its pages by its usage map), trees
// grow to four levels and shrink back to one page, keys appended in order fill their pages, look-ups
// by key prefix find exactly the matching rows, unique inserts refuse held keys, rollbacks of the store are followed, and indexes
// Access made stay exact for the checker after being edited.
#include "FixturePaths.h"
#include "TempFile.h"

#include "index/IndexEditor.h"
#include "index/IndexKeyEncoder.h"
#include "index/IndexPageEncoder.h"
#include "index/IndexTree.h"
#include "storage/MemoryPages.h"
#include "storage/UsageMapEditor.h"
#include "write/DataPageWriter.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/DatabaseCreator.h>
#include <accessdb/UsageMap.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

using namespace accessdb;
using accessdb::index::IndexEditor;
using accessdb::index::IndexEntry;
using accessdb::index::IndexKeyEncoder;
using accessdb::index::IndexPage;
using accessdb::index::IndexPageEncoder;
using accessdb::index::IndexTree;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Model = std::set<IndexEntry>;

const Format &jet4() { return *Format::forVersionByte(0x01); }

// An empty index (root leaf and inline usage map) in a new database held in memory.
struct EmptyIndex {
    static constexpr std::uint32_t kTable = 2;
    std::shared_ptr<MemoryPages> pages;
    DatabaseInfo info;
    RealIndex index;

    EmptyIndex()
    {
        TempFolder folder;
        const auto path = folder.path() / "new.mdb";
        createDatabase(path);
        pages = std::make_shared<MemoryPages>(jet4(), readBytes(path));
        info.format = &jet4();
        const std::uint32_t mapPage = pages->allocate();
        const MutablePage page = pages->modify(mapPage);
        DataPageWriter::initPage(*page, 0);
        std::uint16_t slot = 0;
        EXPECT_TRUE(DataPageWriter::tryAppend(*page, Bytes(69, 0), slot));
        index.usageMapPointer = mapPage << 8 | slot;
        index.rootPage = pages->allocate();
        UsageMapEditor(*pages, index.usageMapPointer).add(index.rootPage);
        IndexPage root;
        root.number = index.rootPage;
        root.leaf = true;
        IndexPageEncoder(jet4()).encode(root, kTable, *pages->modify(index.rootPage));
    }
};

Bytes longKey(std::int32_t value, bool ascending)
{
    IndexKeyEncoder key;
    key.addInteger(value, 4, ascending);
    return key.take();
}

// Text ascending, then a Long descending: long keys that differ early, so that trees grow deep
// quickly; 37 values share each text.
Bytes textLongKey(std::int32_t value, std::size_t textLength)
{
    IndexKeyEncoder key;
    const auto letter = [](std::int32_t n) { return static_cast<char16_t>(u'a' + (n % 26 + 26) % 26); };
    const std::u16string text = std::u16string{letter(value / 37), letter(value / 37 / 26)} + std::u16string(textLength, u'k');
    key.addText(text, index::TextSortOrder::GeneralLegacy, true);
    key.addInteger(value, 4, false);
    return key.take();
}

IndexEntry entryOf(Bytes key, std::uint32_t page, std::uint16_t row)
{
    return {std::move(key), RowId{page, row}, 0};
}

std::set<std::uint32_t> mapPages(const std::shared_ptr<MemoryPages> &pages, std::uint32_t pointer)
{
    UsageMap map(pages, pointer);
    std::set<std::uint32_t> listed;
    while (const auto page = map.next())
        listed.insert(*page);
    return listed;
}

int depthOf(PageFile &pages, std::uint32_t root)
{
    int depth = 1;
    IndexPage page = IndexPage::read(pages.format(), PageFile::view(pages.page(root)), root);
    while (!page.leaf) {
        const std::uint32_t child = page.entries.empty() ? page.tailPage : page.entries.front().childPage;
        page = IndexPage::read(pages.format(), PageFile::view(pages.page(child)), child);
        ++depth;
    }
    return depth;
}

// Intermediate pages as Access keeps them: two or more children end in a tail, a single child is
// named by an entry, and intermediate children are linked only to their neighbours under the
// same parent. (Leaf links are the reader's IndexTree's to check.)
void expectAccessLayout(PageFile &pages, std::uint32_t number)
{
    const IndexPage page = IndexPage::read(pages.format(), PageFile::view(pages.page(number)), number);
    if (page.leaf)
        return;
    std::vector<std::uint32_t> children;
    for (const IndexEntry &entry : page.entries)
        children.push_back(entry.childPage);
    if (page.tailPage != 0)
        children.push_back(page.tailPage);
    EXPECT_EQ(page.tailPage != 0, children.size() >= 2) << "index page " << number;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const IndexPage child = IndexPage::read(pages.format(), PageFile::view(pages.page(children[i])), children[i]);
        if (child.leaf)
            continue;
        EXPECT_EQ(child.prevPage, i > 0 ? children[i - 1] : 0) << "index page " << children[i];
        EXPECT_EQ(child.nextPage, i + 1 < children.size() ? children[i + 1] : 0) << "index page " << children[i];
        expectAccessLayout(pages, children[i]);
    }
}

// Entries of one key with different rows count once, as Access counts them.
std::uint32_t distinctKeys(const Model &model)
{
    std::uint32_t count = 0;
    const IndexEntry *last = nullptr;
    for (const IndexEntry &entry : model) {
        if (last == nullptr || last->key != entry.key)
            ++count;
        last = &entry;
    }
    return count;
}

// The tree is well formed and laid out as Access lays it out, holds exactly the model's entries,
// is listed exactly by its usage map and counted right.
void expectTreeHolds(const std::shared_ptr<MemoryPages> &pages, std::uint32_t table, const RealIndex &index,
                     const Model &model, const std::string &when)
{
    SCOPED_TRACE(when);
    std::unique_ptr<IndexTree> tree;
    try {
        tree = std::make_unique<IndexTree>(*pages, table, index.rootPage);
    } catch (const Error &error) {
        FAIL() << error.what();
    }
    ASSERT_EQ(tree->entries().size(), model.size());
    auto expected = model.begin();
    for (const IndexEntry &entry : tree->entries())
        ASSERT_TRUE(entry.sameKeyAndRow(*expected++));
    EXPECT_EQ(mapPages(pages, index.usageMapPointer), tree->pageNumbers());
    EXPECT_EQ(index.distinctKeys, distinctKeys(model));
    expectAccessLayout(*pages, index.rootPage);
}

std::vector<RowId> modelRows(const Model &model, const Bytes &prefix)
{
    std::vector<RowId> rows;
    for (const IndexEntry &entry : model)
        if (entry.key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), entry.key.begin()))
            rows.push_back(entry.row);
    return rows;
}

struct KeyKind {
    const char *name;
    std::function<Bytes(std::int32_t)> key;
    std::size_t prefixLength; // the bytes of a look-up by the first column
    int minDepth; // the depth the random sequence must reach
};

class IndexEditorRandom : public testing::TestWithParam<KeyKind> {};

TEST_P(IndexEditorRandom, AgreesWithAModelThroughInsertsAndErases)
{
    const KeyKind &kind = GetParam();
    EmptyIndex fixture;
    IndexEditor editor(*fixture.pages, fixture.info, EmptyIndex::kTable, fixture.index);
    Model model;
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> values(-3000, 3000);
    int deepest = 1;
    // Growing batches first, then shrinking ones, then everything goes. Every third batch is
    // rolled back in the store afterwards, which the editor must notice.
    for (int batch = 0; batch < 12; ++batch) {
        const bool growing = batch < 7;
        const bool undone = batch % 3 == 2;
        const Model kept = undone ? model : Model{};
        const std::uint32_t keptCount = fixture.index.distinctKeys;
        const std::size_t savepoint = fixture.pages->savepoint();
        for (int step = 0; step < 1500; ++step) {
            const bool insert = model.empty() || (random() % 100) < (growing ? 75u : 20u);
            if (insert) {
                IndexEntry entry = entryOf(kind.key(values(random)), 1 + random() % 5000, random() % 256);
                if (model.count(entry))
                    continue;
                editor.insert(entry);
                model.insert(std::move(entry));
            } else {
                auto victim = model.begin();
                std::advance(victim, random() % model.size());
                ASSERT_TRUE(editor.erase(*victim));
                model.erase(victim);
            }
        }
        if (undone) {
            fixture.pages->rollbackTo(savepoint);
            model = kept;
            fixture.index.distinctKeys = keptCount; // the definition's count rolls back with its owner
        }
        fixture.pages->releaseSavepoint(savepoint);
        expectTreeHolds(fixture.pages, EmptyIndex::kTable, fixture.index, model, "batch " + std::to_string(batch));
        deepest = std::max(deepest, depthOf(*fixture.pages, fixture.index.rootPage));
        for (int probe = 0; probe < 20; ++probe) {
            const Bytes key = kind.key(values(random));
            const Bytes prefix(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(kind.prefixLength));
            EXPECT_EQ(editor.find(prefix), modelRows(model, prefix));
            EXPECT_EQ(editor.containsKey(key), !modelRows(model, key).empty());
        }
        EXPECT_FALSE(editor.erase(entryOf(kind.key(4000), 1, 0)));
    }
    EXPECT_GE(deepest, kind.minDepth);
    while (!model.empty()) {
        ASSERT_TRUE(editor.erase(*model.begin()));
        model.erase(model.begin());
    }
    expectTreeHolds(fixture.pages, EmptyIndex::kTable, fixture.index, model, "emptied");
    EXPECT_EQ(mapPages(fixture.pages, fixture.index.usageMapPointer), std::set<std::uint32_t>{fixture.index.rootPage});
}

INSTANTIATE_TEST_SUITE_P(
    KeyKinds, IndexEditorRandom,
    testing::Values(KeyKind{"LongAscending", [](std::int32_t v) { return longKey(v, true); }, 5, 2},
                    KeyKind{"LongDescending", [](std::int32_t v) { return longKey(v, false); }, 5, 2},
                    KeyKind{"TextThenLongDescending", [](std::int32_t v) { return textLongKey(v, 60); }, 30, 3},
                    KeyKind{"WideTextThenLongDescending", [](std::int32_t v) { return textLongKey(v, 300); }, 30, 4}),
    [](const testing::TestParamInfo<KeyKind> &info) { return std::string(info.param.name); });

// Keys that keep sorting after (or, for a descending column, before) every other one, as an
// AutoNumber gives them.
class IndexEditorOrderedKeys : public testing::TestWithParam<bool> {};

TEST_P(IndexEditorOrderedKeys, FillTheirPagesAndShrinkBackToTheRoot)
{
    const bool ascending = GetParam();
    EmptyIndex fixture;
    IndexEditor editor(*fixture.pages, fixture.info, EmptyIndex::kTable, fixture.index);
    Model model;
    for (std::int32_t value = 1; value <= 60000; ++value) {
        IndexEntry entry = entryOf(longKey(value, ascending), 100 + static_cast<std::uint32_t>(value) / 40, value % 40);
        editor.insert(entry);
        model.insert(std::move(entry));
    }
    expectTreeHolds(fixture.pages, EmptyIndex::kTable, fixture.index, model, "filled");
    EXPECT_EQ(depthOf(*fixture.pages, fixture.index.rootPage), 2);

    // Every leaf but the one still being filled is full, up to the room a shorter shared prefix
    // took when the keys crossed a byte boundary.
    const IndexPageEncoder encoder(jet4());
    const IndexTree tree(*fixture.pages, EmptyIndex::kTable, fixture.index.rootPage);
    std::size_t leaves = 0, used = 0;
    for (std::uint32_t number : tree.pageNumbers()) {
        const IndexPage page = IndexPage::read(jet4(), PageFile::view(fixture.pages->page(number)), number);
        if (!page.leaf || (ascending ? page.nextPage : page.prevPage) == 0)
            continue;
        ++leaves;
        used += page.entryBytes;
        EXPECT_GE(page.entryBytes * 5, encoder.capacity() * 4) << "leaf " << number;
    }
    EXPECT_GE(used * 100, leaves * encoder.capacity() * 95);

    // Erasing from the front frees pages as they empty and merges what is left.
    while (model.size() > 100) {
        ASSERT_TRUE(editor.erase(*model.begin()));
        model.erase(model.begin());
    }
    expectTreeHolds(fixture.pages, EmptyIndex::kTable, fixture.index, model, "erased");
    EXPECT_EQ(depthOf(*fixture.pages, fixture.index.rootPage), 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, IndexEditorOrderedKeys, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Ascending" : "Descending");
                         });

TEST(IndexEditor, InsertUniqueRefusesAKeyAnotherRowHolds)
{
    EmptyIndex fixture;
    IndexEditor editor(*fixture.pages, fixture.info, EmptyIndex::kTable, fixture.index);
    Model model;
    for (std::int32_t value = 0; value < 8000; value += 2) {
        IndexEntry entry = entryOf(longKey(value, true), 10, 5);
        ASSERT_TRUE(editor.insertUnique(entry));
        model.insert(std::move(entry));
    }
    ASSERT_GE(depthOf(*fixture.pages, fixture.index.rootPage), 2);
    // Rows before and after the holder's reach every place a key can sit: inside a leaf and at
    // either end of one.
    for (std::int32_t value = 0; value < 8000; value += 2)
        for (const std::uint16_t row : {4, 6})
            ASSERT_FALSE(editor.insertUnique(entryOf(longKey(value, true), 10, row))) << value;
    for (std::int32_t value = 1; value < 8000; value += 2) {
        IndexEntry entry = entryOf(longKey(value, true), 11, 0);
        ASSERT_TRUE(editor.insertUnique(entry)) << value;
        model.insert(std::move(entry));
    }
    expectTreeHolds(fixture.pages, EmptyIndex::kTable, fixture.index, model, "unique keys");
}

TEST(IndexEditor, FollowsRollbacksOfTheStore)
{
    EmptyIndex fixture;
    IndexEditor editor(*fixture.pages, fixture.info, EmptyIndex::kTable, fixture.index);
    Model model;
    for (std::int32_t value = 0; value < 3000; value += 2) {
        IndexEntry entry = entryOf(longKey(value, true), 7, 1);
        editor.insert(entry);
        model.insert(std::move(entry));
    }
    const std::uint32_t countBefore = fixture.index.distinctKeys;
    const std::size_t savepoint = fixture.pages->savepoint();
    for (std::int32_t value = 1; value < 3000; value += 2)
        editor.insert(entryOf(longKey(value, true), 7, 1));
    for (std::int32_t value = 0; value < 1500; value += 2)
        ASSERT_TRUE(editor.erase(entryOf(longKey(value, true), 7, 1)));
    fixture.pages->rollbackTo(savepoint);
    fixture.index.distinctKeys = countBefore; // the definition's count rolls back with its owner

    EXPECT_THROW(editor.insert(*model.begin()), Error);
    for (std::int32_t value = 5000; value < 6000; ++value) {
        IndexEntry entry = entryOf(longKey(value, true), 8, 2);
        editor.insert(entry);
        model.insert(std::move(entry));
    }
    expectTreeHolds(fixture.pages, EmptyIndex::kTable, fixture.index, model, "after rollback");
}

struct AccessIndex {
    const char *file;
    const char *table;
    std::size_t realIndex;
    std::uint32_t distinctKeys; // as Access recorded it
};

class IndexEditorAccessMade : public testing::TestWithParam<AccessIndex> {};

TEST_P(IndexEditorAccessMade, StaysExactAfterErasingAndReinserting)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const AccessIndex &which = GetParam();
    const auto original = Database::open(fixtures::file(which.file));
    const auto definition = original->tableDef(which.table);
    RealIndex index = definition->realIndexes.at(which.realIndex);
    const auto pages = std::make_shared<MemoryPages>(original->format(), readBytes(fixtures::file(which.file)));
    IndexEditor editor(*pages, original->info(), definition->firstPage, index);

    const IndexTree before(*pages, definition->firstPage, index.rootPage);
    Model model(before.entries().begin(), before.entries().end());
    // What Access recorded: 511 keys for 512 entries, 3 for 4.
    ASSERT_EQ(index.distinctKeys, which.distinctKeys);
    ASSERT_EQ(distinctKeys(model), which.distinctKeys);
    std::vector<IndexEntry> removed;
    std::mt19937 random(5);
    for (const IndexEntry &entry : before.entries())
        if (random() % 3 != 0)
            removed.push_back(entry);
    std::shuffle(removed.begin(), removed.end(), random);
    for (const IndexEntry &entry : removed) {
        ASSERT_TRUE(editor.erase(entry));
        model.erase(entry);
    }
    expectTreeHolds(pages, definition->firstPage, index, model, "erased");
    std::shuffle(removed.begin(), removed.end(), random);
    for (const IndexEntry &entry : removed) {
        editor.insert(entry);
        model.insert(entry);
    }
    expectTreeHolds(pages, definition->firstPage, index, model, "reinserted");

    const auto edited = Database::openBytes(pages->fileBytes(), which.file);
    const CheckReport report = Checker(*edited).run();
    for (const CheckProblem &problem : report.problems)
        ADD_FAILURE() << problem.table << " " << problem.index << ": " << problem.message;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, IndexEditorAccessMade,
                         testing::Values(AccessIndex{"compIndexTestV2000.mdb", "Table1", 0, 511},
                                         AccessIndex{"indexTestV2007.accdb", "Table1", 1, 4},
                                         AccessIndex{"indexTestV2007.accdb", "Table1", 2, 3}),
                         [](const testing::TestParamInfo<AccessIndex> &info) {
                             return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')) +
                                    "_" + std::to_string(info.param.realIndex);
                         });

} // namespace
