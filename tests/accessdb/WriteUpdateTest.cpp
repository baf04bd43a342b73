// Changing and deleting rows in the writer: the same checks as insert, all-or-nothing
// statements, unique keys judged on the table after the change, rollback, and files that
// every reader agrees with after changes to a reopened database.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

using Rows = std::vector<std::vector<Value>>;

// Builds the four-column Items table with autonumbered Id, a required Code of at most 10
// characters, a Byte Size and a Memo Note. ByCode refuses duplicate codes, as the tests expect,
// while BySize may hold many rows per key.
TableSpec itemsTable()
{
    TableSpec table;
    table.name = "Items";
    ColumnSpec id{"Id", ColumnType::Long};
    id.autoNumber = true;
    ColumnSpec code{"Code", ColumnType::Text, 10};
    code.required = true;
    table.columns = {id, code, {"Size", ColumnType::Byte}, {"Note", ColumnType::Memo}};
    table.indexes = {{"PrimaryKey", {"Id"}, {}, true, true}, {"ByCode", {"Code"}, {}, true, false},
                     {"BySize", {"Size"}, {}, false, false}};
    return table;
}

// Builds a full row in column order, with a null Note.
std::vector<Value> item(std::int64_t id, const std::string &code, std::int64_t size)
{
    return {id, code, size, Value{}};
}

// Fixture: four committed rows a to d, each with Size 1, so the autonumbers are 1 to 4.
class WriteUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        writer_ = Writer::create(folder_.path() / "update.accdb");
        writer_->createTable(itemsTable());
        for (const char *code : {"a", "b", "c", "d"})
            writer_->insert("Items", {Value{}, std::string(code), std::int64_t{1}, Value{}});
        writer_->commit();
        // Taken after the commit in page order, which equals insertion order here, so id(0) is the
        // row with code "a".
        ids_ = writetest::writerRows(*writer_, "Items").ids;
    }
    Rows rows() const { return writetest::writerRows(*writer_, "Items").values; }
    // at() throws on an index past the four rows instead of reading beyond the vector.
    RowId id(std::size_t row) const { return ids_.at(row); }

    TempFolder folder_;
    std::unique_ptr<Writer> writer_;
    std::vector<RowId> ids_; // of the four rows SetUp inserts
};

// Every refused change leaves the table exactly as it was, even when other changes of the
// same call were fine.
TEST_F(WriteUpdate, RefusedUpdatesChangeNothing)
{
    struct Case {
        const char *what;
        std::vector<RowChange> changes;
        const char *message;
    };
    // The third case applies a valid change to id(2) and then gives id(0) the code "d", which row
    // 3 still holds, so the whole call must fail. The value 256 is outside the Byte range, and
    // "eleven char" is one character too long. Row 200 on row 3's page is expected not to exist.
    const std::vector<Case> cases = {
        {"duplicate of an unchanged row", {{id(0), item(1, "b", 1)}}, "duplicate key"},
        {"two rows given the same key", {{id(0), item(1, "x", 1)}, {id(1), item(2, "x", 1)}}, "duplicate key"},
        {"a fine change then a duplicate", {{id(2), item(3, "z", 1)}, {id(0), item(1, "d", 1)}}, "duplicate key"},
        {"AutoNumber changed", {{id(0), item(7, "a", 1)}}, "AutoNumber column \"Id\" cannot be changed"},
        {"AutoNumber set to null", {{id(0), {Value{}, std::string("a"), std::int64_t{1}, Value{}}}}, "cannot be changed"},
        {"byte out of range", {{id(1), item(2, "b", 256)}}, "Size"},
        {"required column null", {{id(1), {std::int64_t{2}, Value{}, std::int64_t{1}, Value{}}}}, "Code"},
        {"text too long", {{id(1), item(2, "eleven char", 1)}}, "Code"},
        {"too few values", {{id(1), {std::int64_t{2}, std::string("b")}}}, "needs 4 values"},
        {"no such row", {{RowId{id(3).page, 200}, item(5, "e", 1)}}, "no row at page"},
        {"same row twice", {{id(1), item(2, "p", 1)}, {id(1), item(2, "q", 1)}}, "changed twice"},
    };
    // Each case is compared with this snapshot rather than with the previous case's result.
    const Rows before = rows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            writer_->update("Items", c.changes);
            // Reached only when update did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const Error &error) {
            // Only a substring is checked, so the message may carry more detail.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_TRUE(rows() == before);
        // The unique keys are intact: every old code is still taken, a new one is free.
        EXPECT_THROW(writer_->update("Items", {{id(3), item(4, "a", 1)}}), Error);
    }
    // After all the refusals, a change to a free code still succeeds and reports one changed row.
    EXPECT_EQ(writer_->update("Items", {{id(3), item(4, "x", 1)}}), 1u);
}

TEST_F(WriteUpdate, RowsMaySwapKeysAndFreedKeysCanBeReused)
{
    // Within one call the codes a and b swap, because keys are judged on the table after all the
    // changes.
    EXPECT_EQ(writer_->update("Items", {{id(0), item(1, "b", 2)}, {id(1), item(2, "a", 3)}}), 2u);
    EXPECT_TRUE(rows()[0] == item(1, "b", 2));
    EXPECT_TRUE(rows()[1] == item(2, "a", 3));
    // Renaming c to c2 frees "c", so the insert succeeds and gets AutoNumber 5, while "c2" is now
    // taken.
    EXPECT_EQ(writer_->update("Items", {{id(2), item(3, "c2", 1)}}), 1u);
    EXPECT_EQ(writer_->insert("Items", {Value{}, std::string("c"), Value{}, Value{}}), 5);
    EXPECT_THROW(writer_->insert("Items", {Value{}, std::string("c2"), Value{}, Value{}}), Error);
}

// Look-ups read the index: a unique key gives its one row, a plain index every row with the key,
// in index order; keys change with the rows.
TEST_F(WriteUpdate, FindGivesTheRowsOfAKey)
{
    // A key is a row of the table's full width. Only the index's columns matter, and the rest are
    // null.
    const auto key = [](const Value &code, const Value &size) { return std::vector<Value>{Value{}, code, size, Value{}}; };
    EXPECT_EQ(writer_->find("Items", "ByCode", key(std::string("c"), Value{})), std::vector<RowId>{id(2)});
    // "bycode" still finds ByCode, so index names match without regard to case, and an absent key
    // gives an empty list.
    EXPECT_EQ(writer_->find("Items", "bycode", key(std::string("zz"), Value{})), std::vector<RowId>{});
    // All four rows have Size 1. Index order matches insertion order here.
    EXPECT_EQ(writer_->find("Items", "BySize", key(Value{}, std::int64_t{1})), (std::vector<RowId>{id(0), id(1), id(2), id(3)}));
    writer_->update("Items", {{id(1), item(2, "b", 7)}});
    // After the update, key 7 leads only to id(1), and key 1 no longer does.
    EXPECT_EQ(writer_->find("Items", "BySize", key(Value{}, std::int64_t{7})), std::vector<RowId>{id(1)});
    EXPECT_TRUE(writer_->read("Items", id(1)) == item(2, "b", 7));
    EXPECT_THROW(writer_->find("Items", "NoSuchIndex", key(Value{}, Value{})), Error);
    // The key has one value where the table has four columns.
    EXPECT_THROW(writer_->find("Items", "ByCode", {Value{}}), Error) << "a key row of the wrong width";
}

TEST_F(WriteUpdate, EraseRemovesRowsAndTheirKeys)
{
    // The missing row makes the whole call fail, so id(1) must survive.
    EXPECT_THROW(writer_->erase("Items", {id(1), RowId{id(3).page, 200}}), Error);
    EXPECT_EQ(rows().size(), 4u) << "a refused erase deleted rows";
    EXPECT_EQ(writer_->erase("Items", {id(3)}), 1u);
    ASSERT_EQ(rows().size(), 3u);
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_TRUE(rows()[r] == item(static_cast<std::int64_t>(r + 1), std::string(1, static_cast<char>('a' + r)), 1))
            << "row " << r << " before the deleted one changed";
    // id(2) is listed twice but counts once, so a and c are removed and only b is left.
    EXPECT_EQ(writer_->erase("Items", {id(2), id(0), id(2)}), 2u);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(rows()[0] == item(2, "b", 1));
    // An empty list erases nothing and returns 0.
    EXPECT_EQ(writer_->erase("Items", {}), 0u);
    // The deleted codes are free again; the AutoNumber counter does not go back.
    EXPECT_EQ(writer_->insert("Items", {Value{}, std::string("a"), Value{}, Value{}}), 5);
    // Row b was never deleted, so its code is still taken.
    EXPECT_THROW(writer_->insert("Items", {Value{}, std::string("b"), Value{}, Value{}}), Error);
}

// Rollback brings back updated and deleted rows together with their keys, and forgets rows
// inserted and then changed within the same transaction.
TEST_F(WriteUpdate, RollbackRestoresUpdatedAndDeletedRows)
{
    const Rows committed = rows();
    writer_->insert("Items", {Value{}, std::string("new"), Value{}, Value{}});
    // The new row is the fifth in page order, which this test relies on.
    const RowId inserted = writetest::writerRows(*writer_, "Items").ids.at(4);
    // The inserted row is changed, then erased, while id(0) is changed in two separate calls. This
    // is allowed, unlike twice within one call.
    writer_->update("Items", {{id(0), item(1, "changed", 9)}, {inserted, item(5, "newer", 2)}});
    writer_->erase("Items", {id(1), inserted});
    writer_->update("Items", {{id(0), item(1, "again", 9)}});
    writer_->rollback();
    EXPECT_TRUE(rows() == committed);
    // The erased row b must be back, together with its ByCode key.
    EXPECT_THROW(writer_->insert("Items", {Value{}, std::string("b"), Value{}, Value{}}), Error)
        << "the restored row's key was not restored";
    // Getting 5 again shows that the rolled-back insert's AutoNumber was returned and that
    // "changed" is free.
    EXPECT_EQ(writer_->insert("Items", {Value{}, std::string("changed"), Value{}, Value{}}), 5)
        << "the rolled-back key is still taken, or the counter moved on";
    // Discards the probe insert above before the second transaction begins.
    writer_->rollback();

    // A second transaction's rollback goes back to the state of the latest commit.
    writer_->erase("Items", {id(0)});
    // After this commit, rollback returns to a state without row a.
    writer_->commit();
    const Rows second = rows();
    writer_->update("Items", {{id(1), item(2, "bb", 1)}});
    writer_->erase("Items", {id(2)});
    writer_->rollback();
    EXPECT_TRUE(rows() == second);
}

// The whole road: create, fill, close, reopen, change, commit; then the file reads back as the
// writer's model says and every independent reader agrees.
TEST(WriteUpdateFile, ChangesToAReopenedFileReachEveryReader)
{
    // Runs once per file format.
    for (const char *extension : {".mdb", ".accdb"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        const auto path = folder.path() / (std::string("changed") + extension);
        {
            auto writer = Writer::create(path);
            writer->createTable(itemsTable());
            // Inserts 200 rows with Size i % 7. Every third row gets a 3000-character memo, so
            // long values are stored in the file.
            for (int i = 0; i < 200; ++i)
                writer->insert("Items", {Value{}, "code" + std::to_string(i), std::int64_t{i % 7},
                                         i % 3 == 0 ? Value{std::string(3000, static_cast<char>('a' + i % 26))} : Value{}});
            writer->commit();
        }
        Rows expected;
        {
            auto writer = Writer::open(path);
            const writetest::WriterRows before = writetest::writerRows(*writer, "Items");
            std::vector<RowId> odd;
            std::vector<RowChange> changes;
            // Of the 200 rows, the 100 at odd positions are erased. The 50 at positions divisible
            // by 4 get a new code and a 5005-character memo, and the rest stay as they were.
            for (std::size_t r = 0; r < before.ids.size(); ++r) {
                if (r % 2 == 1) {
                    odd.push_back(before.ids[r]);
                } else if (r % 4 == 0) {
                    std::vector<Value> row = before.values[r];
                    row[1] = "new" + std::to_string(r);
                    row[3] = std::string("memo ") + std::string(5000, 'm');
                    changes.push_back({before.ids[r], row});
                }
            }
            EXPECT_EQ(writer->update("Items", changes), 50u);
            EXPECT_EQ(writer->erase("Items", odd), 100u);
            // The counter stood at 200, so the new row gets 201 even after the deletions.
            EXPECT_EQ(writer->insert("Items", {Value{}, std::string("last"), Value{}, Value{}}), 201);
            writer->commit();
            // The writer's view after commit is what every reader must see.
            expected = writetest::writerRows(*writer, "Items").values;
        }
        const auto db = Database::open(path);
        EXPECT_TRUE(writetest::readRows(*db, "Items") == expected);
        writetest::expectEveryReaderAgrees(path, {"Items"});
    }
}

} // namespace

TEST(WriteUpdateFile, AnUpdateLeavesUnchangedLongValuesWhereTheyAre)
{
    // 20000 bytes is long enough that the value is stored as a chain of rows.
    constexpr std::uint32_t length = 20000; // a chain of rows on long-value pages
    TempFolder folder;
    const auto file = folder.path() / "docs.mdb";
    const Binary body(length, 0x42);
    RowId row;
    {
        const auto writer = Writer::create(file);
        // The table has no indexes, so the update touches only the row and the table definition.
        writer->createTable({"Docs", {{"Id", ColumnType::Long}, {"Title", ColumnType::Text}, {"Body", ColumnType::Ole}}, {}});
        writer->insert("Docs", {std::int32_t(1), std::string("first"), body});
        writer->commit();
        row = writetest::writerRows(*writer, "Docs").ids.at(0);
    }
    const auto before = readBytes(file);
    // Reopens the file, finds the row's long-value field by its length word, and returns the first
    // eight of its twelve bytes.
    const auto fieldOf = [&] {
        const auto db = Database::open(file);
        const auto [page, at] = writetest::longValueField(*db->pages(), row, length);
        const auto bytes = *db->pages()->page(page);
        return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    };
    const auto field = fieldOf();
    {
        const auto writer = Writer::open(file);
        // Only Title changes. Body is passed with the same bytes it already holds.
        writer->update("Docs", {{row, {std::int32_t(1), std::string("renamed"), body}}});
        writer->commit();
    }
    // Identical field bytes mean the row still refers to the same long-value rows.
    EXPECT_EQ(fieldOf(), field) << "the row points to other long-value rows";
    const auto after = readBytes(file);
    // Equal sizes mean the update appended no pages.
    ASSERT_EQ(after.size(), before.size());
    // Only the row's own page and the table's definition (its counters) may differ.
    std::size_t changedPages = 0;
    // Compares the file in 4096-byte pages and counts each page whose bytes differ.
    for (std::size_t page = 0; page * 4096 < after.size(); ++page)
        changedPages += std::equal(after.begin() + page * 4096, after.begin() + (page + 1) * 4096, before.begin() + page * 4096) ? 0 : 1;
    EXPECT_LE(changedPages, 2u);
    // The body must still read back in full through the unchanged field.
    EXPECT_EQ(writetest::readRows(*Database::open(file), "Docs").at(0).at(2), Value{body});
}
