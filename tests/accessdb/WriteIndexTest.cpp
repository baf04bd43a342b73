// Indexes added to tables that already hold rows, as a conversion does once a table is filled:
// the index covers the rows, refuses what breaks it, and disappears again on rollback. Indexes
// dropped and columns added change the definition in place.
#include "TempFile.h"
#include "WriteTestSupport.h"
#include "index/IndexTree.h"

#include <accessdb/Database.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

class WriteIndex : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The file is named "index" followed by the parameter, so each format gets its own file,
        // such as "index.accdb".
        path_ = folder_.path() / (std::string("index") + GetParam());
        writer_ = Writer::create(path_);
        TableSpec table;
        table.name = "Cities";
        table.columns = {{"Name", ColumnType::Text, 40}, {"Country", ColumnType::Text, 2}, {"People", ColumnType::Long}};
        writer_->createTable(table);
        // Name repeats (Lyon twice) and Country repeats (FR twice), but each Name and Country pair
        // and each People value is distinct. So a unique index on Name or on Country alone must
        // fail, while one on the pair or on People succeeds.
        const std::vector<std::tuple<const char *, const char *, int>> cities = {
            {"Lyon", "FR", 513000}, {"Porto", "PT", 232000}, {"Paris", "FR", 2100000}, {"Lyon", "US", 0}, {"Zürich", "CH", 421000}};
        for (const auto &[name, country, people] : cities)
            writer_->insert("Cities", {std::string(name), std::string(country), std::int64_t{people}});
        // The rows are committed before any index exists, so every index below is built over rows
        // already in the table, and a rollback returns to these five rows.
        writer_->commit();
    }
    // Only the writer is given to the statement, so it sees and changes the writer's uncommitted
    // state, which indexNames and writerRows then read back.
    void sql(const std::string &text) { Statement(SqlTarget{nullptr, writer_.get()}, text).execute(); }
    // Lists the logical index names in the order the writer's current definition holds them,
    // including changes not yet committed.
    std::vector<std::string> indexNames() const
    {
        std::vector<std::string> names;
        for (const Index &index : writer_->tableDef("Cities")->indexes)
            names.push_back(index.name);
        return names;
    }

    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<Writer> writer_;
};

TEST_P(WriteIndex, IndexesOverExistingRowsReachTheFileAndSurviveReopening)
{
    // The existing rows pass because Lyon appears with FR and with US, which are two different
    // keys. DESC on Country orders only that column of the key.
    sql("CREATE UNIQUE INDEX NameCountry ON Cities (Name, Country DESC)");
    // Lower-case keywords and bracketed names are accepted, and the brackets let the index name
    // contain a space.
    sql("create index [By People] on [Cities] ([People] desc)");
    // Lyon and FR already form a key of NameCountry, so the insert is refused.
    EXPECT_THROW(writer_->insert("Cities", {std::string("Lyon"), std::string("FR"), std::int64_t{1}}), Error);
    writer_->insert("Cities", {std::string("Lyon"), std::string("CA"), std::int64_t{1}});
    writer_->commit();
    // Closing the writer leaves only the committed file for the other readers to open.
    writer_.reset();
    writetest::expectEveryReaderAgrees(path_, {"Cities"});
    // The five rows from SetUp plus Lyon with CA give six.
    EXPECT_EQ(writetest::readRows(*Database::open(path_), "Cities").size(), 6u);

    writer_ = Writer::open(path_);
    // Names and their order are read back from the file after it is reopened.
    EXPECT_EQ(indexNames(), (std::vector<std::string>{"NameCountry", "By People"}));
    // The unique rule is reloaded too: Lyon with CA was committed above, so a second one is
    // refused.
    EXPECT_THROW(writer_->insert("Cities", {std::string("Lyon"), std::string("CA"), std::int64_t{2}}), Error);
}

TEST_P(WriteIndex, IndexesTheRowsBreakAreRefusedAndChangeNothing)
{
    // Each case pairs a statement with a piece of the error text it must produce, either the
    // duplicate key or the unknown name.
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"CREATE UNIQUE INDEX ByName ON Cities (Name)", "duplicate key"},
        {"CREATE INDEX ByCountry ON Cities (Country) WITH PRIMARY", "duplicate key"},
        {"CREATE INDEX Odd ON Cities (Nowhere)", "Nowhere"},
        {"CREATE INDEX Cities ON Nowhere (Name)", "Nowhere"},
        {"CREATE INDEX ByName ON Cities (Name) WITH PRIMARY", "duplicate key"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            sql(c.sql);
            ADD_FAILURE() << "accepted";
        } catch (const Error &error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // This is checked after every refused statement, so a failure must leave no partly built
        // index behind, even across several tries.
        EXPECT_TRUE(indexNames().empty());
        // The refused statements leave the five rows untouched.
        EXPECT_EQ(writetest::writerRows(*writer_, "Cities").values.size(), 5u);
    }
    sql("CREATE INDEX ByName ON Cities (Name)");
    // Index names clash regardless of case: "byname" collides with "ByName" although it covers
    // another column.
    EXPECT_THROW(sql("CREATE UNIQUE INDEX byname ON Cities (Country)"), Error) << "a second index of the same name";
    EXPECT_EQ(indexNames(), std::vector<std::string>{"ByName"});
}

TEST_P(WriteIndex, RollbackForgetsANewIndexAndKeepsTheRows)
{
    // This insert, the new index and the erase below all happen after the last commit, so the
    // rollback must undo all three together.
    writer_->insert("Cities", {std::string("Oslo"), std::string("NO"), std::int64_t{700000}});
    // Oslo's 700000 is a new People value, so the unique index accepts all six rows.
    sql("CREATE UNIQUE INDEX ByPeople ON Cities (People)");
    writer_->erase("Cities", {writetest::writerRows(*writer_, "Cities").ids.at(0)});
    writer_->rollback();
    EXPECT_TRUE(indexNames().empty());
    const auto rows = writetest::writerRows(*writer_, "Cities").values;
    ASSERT_EQ(rows.size(), 5u);
    // Lyon coming back first shows that the erased row was restored.
    EXPECT_TRUE(rows[0][0] == Value{std::string("Lyon")});
    // Lyon with US already holds People 0, so this insert succeeds only because the rollback
    // removed the unique index.
    writer_->insert("Cities", {std::string("Nice"), std::string("FR"), std::int64_t{0}}); // People 0 again: no index
}

// DROP INDEX frees the index's pages and its key rule; ADD COLUMN leaves existing rows Null in
// the new column; the file stays sound for every reader, and rollback undoes both.
TEST_P(WriteIndex, DroppedIndexesAndAddedColumnsChangeTheDefinition)
{
    sql("CREATE UNIQUE INDEX NameCountry ON Cities (Name, Country)");
    sql("CREATE INDEX ByPeople ON Cities (People)");
    // Committing first means the drop and the added columns below change a definition that is
    // already stored in the file.
    writer_->commit();
    sql("DROP INDEX NameCountry ON Cities");
    sql("ALTER TABLE Cities ADD COLUMN Mayor TEXT(30)");
    sql("ALTER TABLE Cities ADD COLUMN Notes MEMO");
    // The existing rows would hold Null in a required column, so this ADD COLUMN is refused.
    EXPECT_THROW(sql("ALTER TABLE Cities ADD COLUMN Code LONG NOT NULL"), Error) << "a required column on rows";
    EXPECT_THROW(sql("DROP INDEX Nowhere ON Cities"), Error);
    EXPECT_EQ(indexNames(), std::vector<std::string>{"ByPeople"});
    // The row now needs five values because of Mayor and Notes. Lyon with FR duplicates an old
    // key, which is allowed only because NameCountry was dropped.
    writer_->insert("Cities", {std::string("Lyon"), std::string("FR"), std::int64_t{1}, std::string("M"),
                               std::string(3000, 'n')}); // the key rule went with the index
    // Only Porto has 232000, and it is the second row read back.
    sql("UPDATE Cities SET Mayor = 'P' WHERE People = 232000");
    writer_->commit();
    writer_.reset();
    writetest::expectEveryReaderAgrees(path_, {"Cities"});
    const auto rows = writetest::readRows(*Database::open(path_), "Cities");
    ASSERT_EQ(rows.size(), 6u);
    // The first row is the original Lyon with FR, and it reads Null in Mayor.
    EXPECT_TRUE(rows[0][3] == Value{}) << "an old row holds a value in the new column";
    EXPECT_TRUE(rows[1][3] == Value{std::string("P")});

    writer_ = Writer::open(path_);
    sql("DROP INDEX ByPeople ON Cities");
    sql("ALTER TABLE Cities ADD COLUMN Extra DOUBLE");
    writer_->rollback();
    EXPECT_EQ(indexNames(), std::vector<std::string>{"ByPeople"});
    // Three columns plus Mayor and Notes make five; Extra was rolled back.
    EXPECT_EQ(writer_->tableDef("Cities")->columns.size(), 5u);
}

// Each index records how many distinct keys it holds (a key shared by rows counts once), through
// inserts, updates and deletes, and the count in the file agrees with the tree it describes.
TEST_P(WriteIndex, DistinctKeyCountsFollowEveryChange)
{
    sql("CREATE INDEX ByCountry ON Cities (Country)");
    sql("CREATE INDEX ByName ON Cities (Name)");
    // Returns the distinctKeys of the real index behind ByCountry and then ByName, always in that
    // order.
    const auto counts = [&] {
        std::vector<std::uint32_t> counted;
        const auto table = writer_->tableDef("Cities");
        for (const std::string name : {"ByCountry", "ByName"})
            for (const Index &index : table->indexes)
                if (index.name == name)
                    counted.push_back(table->realIndexes.at(index.realIndexNumber).distinctKeys);
        return counted;
    };
    // At the start, Countries FR, PT, US and CH give 4, and Names Lyon, Porto, Paris and Zürich
    // give 4.
    EXPECT_EQ(counts(), (std::vector<std::uint32_t>{4, 4})); // FR twice, Lyon twice
    // Trace of the counts: Nice adds a fifth name. lyon and fr match existing keys. IT replaces
    // PT. DE is new while FR is still held, giving 5. Deleting the three FR rows leaves IT, US, CH
    // and DE (4), and leaves Porto, Lyon and Zürich (3). Renaming Porto leaves 2 names. Deleting
    // US leaves 3 countries.
    const std::vector<std::pair<const char *, std::vector<std::uint32_t>>> steps = {
        {"INSERT INTO Cities VALUES ('Nice', 'FR', 340000)", {4, 5}},
        {"INSERT INTO Cities VALUES ('lyon', 'fr', 1)", {4, 5}}, // text keys ignore case
        {"UPDATE Cities SET Country = 'IT' WHERE Name = 'Porto'", {4, 5}},
        {"UPDATE Cities SET Country = 'DE' WHERE People = 1", {5, 5}},
        {"DELETE FROM Cities WHERE Country = 'FR'", {4, 3}},
        {"UPDATE Cities SET Name = 'Lyon' WHERE Name = 'Porto'", {4, 2}},
        {"DELETE FROM Cities WHERE Country = 'US'", {3, 2}},
    };
    for (const auto &[statement, expected] : steps) {
        sql(statement);
        EXPECT_EQ(counts(), expected) << statement;
    }
    writer_->commit();
    writer_.reset();

    const auto db = Database::open(path_);
    const auto table = db->tableDef("Cities");
    // The two logical indexes cover different columns, so each has a real index of its own.
    ASSERT_EQ(table->realIndexes.size(), 2u);
    for (const RealIndex &real : table->realIndexes) {
        // The tree is read from the file's pages. A key is counted whenever it differs from the
        // entry before it, which counts distinct keys when equal keys sit side by side in the
        // tree's order.
        const index::IndexTree tree(*db->pages(), table->firstPage, real.rootPage);
        std::uint32_t distinct = 0;
        for (std::size_t i = 0; i < tree.entries().size(); ++i)
            distinct += i == 0 || tree.entries()[i].key != tree.entries()[i - 1].key;
        EXPECT_EQ(real.distinctKeys, distinct) << "real index " << real.number;
    }
    writetest::expectEveryReaderAgrees(path_, {"Cities"});
}

// The leading dot is dropped, so the test names end in mdb and accdb, because gtest parameter
// names accept only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, WriteIndex, ::testing::Values(".mdb", ".accdb"),
                         [](const auto &info) { return std::string(info.param + 1); });

} // namespace
