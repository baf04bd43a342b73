// UPDATE and DELETE statements on a reopened database: the rows they pick, the values they
// compute from the rows as they were, all-or-nothing failures, and the file after commit.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Database.h>
#include <accessdb/Statement.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

using Rows = std::vector<std::vector<Value>>;

// Fixture on a reopened database: six Stock rows are written and committed, then a fresh Writer
// opens the same path. Every test starts from rows c1 to c6, in page order, with Qty 10 to 60 and
// Seen null.
class WriteUpdateSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = folder_.path() / "sql.mdb";
        {
            // The creating writer lives only inside this block, so it is destroyed before
            // Writer::open reopens the same path.
            auto writer = Writer::create(path_);
            // The ByCode unique constraint is what makes the duplicate-code statements in the
            // tests fail. The COUNTER Id numbers the rows 1 to 6, which the Id conditions rely on.
            run(*writer, "CREATE TABLE Stock (Id COUNTER CONSTRAINT PK PRIMARY KEY, Code TEXT(10) NOT NULL "
                         "CONSTRAINT ByCode UNIQUE, Qty LONG, Seen DATETIME)");
            // For example, i = 3 inserts ('c3', 30), which becomes the row with Id 3.
            for (int i = 1; i <= 6; ++i)
                run(*writer, "INSERT INTO Stock (Code, Qty) VALUES ('c" + std::to_string(i) + "', " + std::to_string(i * 10) + ")");
            writer->commit();
        }
        writer_ = Writer::open(path_);
    }

    // Returns execute's result, which the tests compare with the number of rows the statement
    // affected.
    std::int64_t run(Writer &writer, const std::string &sql) { return Statement(SqlTarget{nullptr, &writer}, sql).execute(); }
    std::int64_t run(const std::string &sql) { return run(*writer_, sql); }
    // Reads through the writer rather than the file, so the result includes changes not yet
    // committed.
    Rows rows() const { return writetest::writerRows(*writer_, "Stock").values; }
    std::vector<std::string> codes() const
    {
        std::vector<std::string> result;
        // std::get throws if column 1 is not a string, for example when a statement has set Code
        // to null.
        for (const auto &row : rows())
            result.push_back(std::get<std::string>(row[1]));
        return result;
    }

    TempFolder folder_;
    std::filesystem::path path_;
    std::unique_ptr<Writer> writer_;
};

TEST_F(WriteUpdateSql, StatementsChangeTheRowsTheirConditionPicks)
{
    // One statement together with the affected count, codes and quantities the table must have
    // afterwards, in page order.
    struct Case {
        const char *sql;
        std::int64_t affected;
        std::vector<std::string> codes; // afterwards
        std::vector<std::int64_t> quantities;
    };
    // For example, Qty > 30 picks the rows with 40, 50 and 60. Id = Null and Id = 2.5 both match
    // no row, so they affect nothing.
    const std::vector<Case> cases = {
        {"UPDATE Stock SET Qty = Qty + 1 WHERE Qty > 30", 3, {"c1", "c2", "c3", "c4", "c5", "c6"}, {10, 20, 30, 41, 51, 61}},
        {"UPDATE Stock SET Code = 'x' & Code, Qty = Qty * 2 WHERE Code IN ('c1', 'c6')", 2,
         {"xc1", "c2", "c3", "c4", "c5", "xc6"}, {20, 20, 30, 40, 50, 120}},
        {"UPDATE Stock SET Qty = Null WHERE Qty = 999", 0, {"c1", "c2", "c3", "c4", "c5", "c6"}, {10, 20, 30, 40, 50, 60}},
        {"DELETE FROM Stock WHERE Qty BETWEEN 20 AND 40", 3, {"c1", "c5", "c6"}, {10, 50, 60}},
        {"DELETE * FROM Stock WHERE Code LIKE 'c[16]'", 2, {"c2", "c3", "c4", "c5"}, {20, 30, 40, 50}},
        {"DELETE FROM Stock", 6, {}, {}},
        // A WHERE that fixes a whole key finds its rows through the index; the rest of the
        // condition still applies to them.
        {"UPDATE Stock SET Qty = 0 WHERE Id = 2 AND Qty = 20", 1, {"c1", "c2", "c3", "c4", "c5", "c6"}, {10, 0, 30, 40, 50, 60}},
        {"UPDATE Stock SET Qty = 0 WHERE Id = 2 AND Qty = 21", 0, {"c1", "c2", "c3", "c4", "c5", "c6"}, {10, 20, 30, 40, 50, 60}},
        {"DELETE FROM Stock WHERE Code = 'c3'", 1, {"c1", "c2", "c4", "c5", "c6"}, {10, 20, 40, 50, 60}},
        {"DELETE FROM Stock WHERE Id = Null", 0, {"c1", "c2", "c3", "c4", "c5", "c6"}, {10, 20, 30, 40, 50, 60}},
        {"DELETE FROM Stock WHERE Id = 2.5", 0, {"c1", "c2", "c3", "c4", "c5", "c6"}, {10, 20, 30, 40, 50, 60}},
    };
    const Rows original = rows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case sees the committed six rows, because the previous case was rolled back.
        EXPECT_EQ(run(c.sql), c.affected);
        EXPECT_EQ(codes(), c.codes);
        std::vector<std::int64_t> quantities;
        for (const auto &row : rows())
            quantities.push_back(std::get<std::int64_t>(row[2]));
        EXPECT_EQ(quantities, c.quantities);
        // This check after the rollback guarantees that the next case starts from the same rows as
        // the first one.
        writer_->rollback();
        EXPECT_TRUE(rows() == original);
    }
}

// Keys swap within one statement, but a statement that would leave two rows with one key fails
// as a whole; so does one whose value does not fit the column, an INSERT ... SELECT whose later
// row is refused, and an added column whose key cannot be built.
TEST_F(WriteUpdateSql, AFailingStatementLeavesEveryRow)
{
    // Both rows change in one statement. Judging uniqueness after each single row would fail here,
    // because c2 is still taken when row 1 is renamed.
    EXPECT_EQ(run("UPDATE Stock SET Code = IIf(Code = 'c1', 'c2', 'c1') WHERE Code IN ('c1', 'c2')"), 2);
    EXPECT_EQ(codes(), (std::vector<std::string>{"c2", "c1", "c3", "c4", "c5", "c6"}));
    // Taken after the swap, so every failing statement must leave the swapped codes in place.
    const Rows before = rows();
    // Recorded so that a failed ALTER TABLE cannot leave its new column behind.
    const std::size_t columns = writer_->tableDef("Stock")->columns.size();
    // Qty > 40 picks two rows and gives both 'same'. Code is NOT NULL, the long text exceeds
    // TEXT(10), and Id is the COUNTER column. The INSERT ... SELECT produces new10, new20 and
    // new30 before rows that yield the existing 'c1'.
    for (const char *sql : {"UPDATE Stock SET Code = 'same' WHERE Qty > 40", "UPDATE Stock SET Code = Null WHERE Id = 3",
                            "UPDATE Stock SET Code = 'much too long text' WHERE Id > 4", "UPDATE Stock SET Id = 99 WHERE Id = 1",
                            "INSERT INTO Stock (Code, Qty) SELECT IIf(Qty < 40, 'new' & Qty, 'c1'), Qty FROM Stock",
                            "ALTER TABLE Stock ADD COLUMN Tag LONG PRIMARY KEY"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(run(sql), Error);
        EXPECT_TRUE(rows() == before);
        EXPECT_EQ(writer_->tableDef("Stock")->columns.size(), columns);
    }
}

TEST_F(WriteUpdateSql, ParametersAreConvertedToTheColumnTheyAreAssignedTo)
{
    // One statement is run twice. The text parameters must become a DateTime for Seen and a Long
    // for Qty.
    Statement update(SqlTarget{nullptr, writer_.get()}, "UPDATE Stock SET Seen = :seen, Qty = :qty WHERE Code = :code");
    update.bindText("seen", "2024-02-29 13:45:00");
    update.bindText("qty", "7");
    update.bindText("code", "c4");
    EXPECT_EQ(update.execute(), 1);
    // Only :code is rebound, and the other bindings stay in place. No row has Code "nothing", so
    // nothing is affected.
    update.bindText("code", "nothing");
    EXPECT_EQ(update.execute(), 0);
    writer_->commit();
    // The writer is destroyed before Database::open reads the committed file.
    writer_.reset();

    const auto db = Database::open(path_);
    const Rows stored = writetest::readRows(*db, "Stock");
    ASSERT_EQ(stored.size(), 6u);
    // stored[3] is the c4 row; its Seen column reads back as the bound text.
    EXPECT_EQ(std::get<DateTime>(stored[3][3]).text(), "2024-02-29 13:45:00");
    EXPECT_EQ(std::get<std::int64_t>(stored[3][2]), 7);
    // Row c3 keeps its null Seen, so only the picked row changed.
    EXPECT_TRUE(isNull(stored[2][3]));
    // Runs the checker, mdb-export and, where node is installed, the mdb-reader comparison on the
    // committed file.
    writetest::expectEveryReaderAgrees(path_, {"Stock"});
}

} // namespace
