// Values and keys the writer must refuse: each failure names the table and the column or index,
// and leaves the table exactly as it was.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

// Column positions 0 to 9 follow this order, and the error cases address columns by these
// positions. Code allows 5 UTF-16 units, Name is required, and Exact has precision 5 and scale 2.
TableSpec limitsTable()
{
    TableSpec table;
    table.name = "Limits";
    ColumnSpec id{"Id", ColumnType::Long};
    id.autoNumber = true;
    ColumnSpec code{"Code", ColumnType::Text, 5};
    ColumnSpec name{"Name", ColumnType::Text, 20};
    name.required = true;
    ColumnSpec small{"Small", ColumnType::Byte};
    ColumnSpec medium{"Medium", ColumnType::Integer};
    ColumnSpec count{"Count", ColumnType::Long};
    ColumnSpec money{"Money", ColumnType::Currency};
    ColumnSpec exact{"Exact", ColumnType::Decimal};
    exact.precision = 5;
    exact.scale = 2;
    ColumnSpec blob{"Blob", ColumnType::Binary, 4};
    ColumnSpec ratio{"Ratio", ColumnType::Single};
    table.columns = {id, code, name, small, medium, count, money, exact, blob, ratio};
    table.indexes = {{"PrimaryKey", {"Id"}, {}, true, true}, {"CodeUnique", {"Code"}, {}, true, false}};
    return table;
}

// A row every check accepts. The null Id lets the AutoNumber assign one, and 123.45 uses all five
// digits of Exact. Only code changes between rows, so the unique index never collides.
std::vector<Value> goodRow(const std::string &code)
{
    return {Value{}, code, std::string("name"), std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
            Decimal{"1.5000"}, Decimal{"123.45"}, Binary{1, 2}, 0.5f};
}

TEST(WriteErrors, BadValuesAreRefusedNamingTableAndColumnAndChangeNothing)
{
    // Each case spoils one column of a good row. The emoji is four UTF-8 bytes but two UTF-16
    // units, so abcd plus it makes 6 units against Code's 5. 999.996 rounds to 1000.00, six
    // digits. 1e39 is past the largest float. dup collides with the first row's Code, and Id 1
    // with its AutoNumber.
    const struct {
        const char *what;
        std::size_t column;
        Value value;
        const char *named; // the column or index the message must name
    } cases[] = {
        {"null in a NOT NULL column", 2, Value{}, "Name"},
        {"text one character too long", 1, std::string("abcdef"), "Code"},
        {"a character outside the BMP counts two units", 1, std::string("abcd\xF0\x9F\x98\x80"), "Code"},
        {"text that is not UTF-8", 2, std::string("bad \xC3"), "Name"},
        {"an overlong UTF-8 form", 2, std::string("\xC0\xAF"), "Name"},
        {"Byte above 255", 3, std::int64_t{256}, "Small"},
        {"Byte below 0", 3, std::int64_t{-1}, "Small"},
        {"Integer above 32767", 4, std::int64_t{32768}, "Medium"},
        {"Long below -2^31", 5, std::int64_t{-2147483649LL}, "Count"},
        {"a fraction in a Long", 5, 1.5, "Count"},
        {"text in a Long", 5, std::string("12"), "Count"},
        {"Currency out of range", 6, Decimal{"922337203685477.5808"}, "Money"},
        {"Decimal with too many digits", 7, Decimal{"1234.56"}, "Exact"},
        {"Decimal that rounds up past its precision", 7, Decimal{"999.996"}, "Exact"},
        {"not a number in a Decimal", 7, Decimal{"12a"}, "Exact"},
        {"Binary longer than the column", 8, Binary{1, 2, 3, 4, 5}, "Blob"},
        {"Single out of range", 9, 1e39, "Ratio"},
        {"a duplicate in a unique index", 1, std::string("dup"), "CodeUnique"},
        {"a duplicate primary key", 0, std::int64_t{1}, "PrimaryKey"},
    };
    TempFolder folder;
    const auto path = folder.path() / "limits.mdb";
    auto writer = Writer::create(path);
    writer->createTable(limitsTable());
    writer->insert("Limits", goodRow("dup"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every other case carries code other, so a refused row left in the unique index would
        // make the final insert a duplicate.
        std::vector<Value> row = goodRow("other");
        row[c.column] = c.value;
        // insert must throw. An accepted row fails the case, and the loop goes on to the next
        // case.
        try {
            writer->insert("Limits", row);
            ADD_FAILURE() << "accepted";
        } catch (const Error &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"Limits\""), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("\"") + c.named + "\""), std::string::npos) << message;
        }
    }
    // Refused rows left no trace: the next row takes the next AutoNumber and the unique value
    // the failed rows tried is still free.
    EXPECT_EQ(writer->insert("Limits", goodRow("other")), 2);
    writer->commit();
    writer.reset();

    const auto db = Database::open(path);
    const auto rows = writetest::readRows(*db, "Limits");
    ASSERT_EQ(rows.size(), 2u);
    // The second row's Code reads other, the value every refused row tried.
    EXPECT_TRUE(rows[1][1] == Value{std::string("other")});
    EXPECT_TRUE(Checker(*db).run().ok());
}

// A table without indexes takes most rows with one page change and no savepoint; refused rows
// must still leave no trace, also when a long value of the row was stored before the refusal,
// and also after the rows filled a page or two.
TEST(WriteErrors, RefusedRowsOfATableWithoutIndexesLeaveTheFileAsItWas)
{
    TableSpec table;
    table.name = "Plain";
    ColumnSpec name{"Name", ColumnType::Text, 10};
    name.required = true;
    table.columns = {{"Count", ColumnType::Long}, name, {"Note", ColumnType::Memo}, {"Small", ColumnType::Byte}};
    // Builds a row with a fixed Name, so the cases vary only the count, the memo and the Byte.
    const auto row = [](std::int64_t count, Value note, Value small) {
        return std::vector<Value>{count, std::string("name"), std::move(note), std::move(small)};
    };
    const struct {
        const char *what;
        std::vector<Value> row;
    } cases[] = {
        {"null in a NOT NULL column", {std::int64_t{1}, Value{}, Value{}, Value{}}},
        {"text too long", {std::int64_t{1}, std::string(11, 'x'), Value{}, Value{}}},
        {"text that is not UTF-8", {std::int64_t{1}, std::string("bad \xC3"), Value{}, Value{}}},
        {"text in a Long", {std::string("12"), std::string("name"), Value{}, Value{}}},
        {"a value out of range after a memo kept in the row", row(1, std::string(40, 'm'), std::int64_t{256})},
        {"a value out of range after a memo stored outside the row", row(1, std::string(3000, 'm'), std::int64_t{256})},
        {"too few values", {std::int64_t{1}, std::string("name")}},
    };
    for (const int goodRows : {1, 300}) {
        SCOPED_TRACE(goodRows);
        TempFolder folder;
        const auto path = folder.path() / "plain.mdb";
        auto writer = Writer::create(path);
        writer->createTable(table);
        for (int i = 0; i < goodRows; ++i)
            writer->insert("Plain", row(i, std::string(i % 7 * 10, 'n'), std::int64_t{i % 200}));
        writer->commit();
        // The file as it stands after the good rows, kept to compare with after the refusals and
        // an empty commit.
        const std::vector<std::uint8_t> before = readBytes(path);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_THROW(writer->insert("Plain", c.row), Error);
        }
        // A commit with only refused rows behind it must leave every byte as it was.
        writer->commit();
        EXPECT_TRUE(readBytes(path) == before);

        // A good row after the refusals must still go in normally, with its 3000-character memo
        // stored outside the row like the last refused case's memo.
        writer->insert("Plain", row(goodRows, std::string(3000, 'm'), std::int64_t{7}));
        writer->commit();
        writer.reset();
        const auto db = Database::open(path);
        // The stored row count grows by one only, so no refused row was counted.
        EXPECT_EQ(db->tableDef("Plain")->rowCount, static_cast<std::uint32_t>(goodRows + 1));
        const auto rows = writetest::readRows(*db, "Plain");
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(goodRows + 1));
        // The last row reads back equal to what was written, memo included.
        EXPECT_TRUE(rows.back() == row(goodRows, std::string(3000, 'm'), std::int64_t{7}));
        EXPECT_TRUE(Checker(*db).run().ok());
    }
}

TEST(WriteErrors, ValuesAtTheLimitsAreAccepted)
{
    TempFolder folder;
    const auto path = folder.path() / "edges.accdb";
    auto writer = Writer::create(path);
    writer->createTable(limitsTable());
    // Each edge sits exactly on a limit. abc plus the emoji is 5 units, and 255, -32768 and
    // 2147483647 end their integer ranges. -922337203685477.5808 is accepted although its positive
    // twin is refused, and -999.99 uses all five digits.
    const std::vector<std::pair<std::size_t, Value>> edges = {
        {1, std::string("abc\xF0\x9F\x98\x80")},       // 5 units with a surrogate pair
        {3, std::int64_t{255}},
        {4, std::int64_t{-32768}},
        {5, std::int64_t{2147483647}},
        {6, Decimal{"-922337203685477.5808"}},
        {7, Decimal{"-999.99"}},
        {7, Decimal{"0.004"}},                          // rounds to 0.00
        {8, Binary{1, 2, 3, 4}},
        {5, 7.0},                                       // a whole Double in a Long
    };
    std::vector<std::vector<Value>> written;
    int n = 0;
    // Each edge goes into its own good row with a distinct code, so the unique index never refuses
    // it.
    for (const auto &[column, value] : edges) {
        std::vector<Value> row = goodRow("e" + std::to_string(n++));
        row[column] = value;
        writer->insert("Limits", row);
        written.push_back(row);
    }
    writer->commit();
    writer.reset();
    const auto db = Database::open(path);
    const auto rows = writetest::readRows(*db, "Limits");
    ASSERT_EQ(rows.size(), edges.size());
    // Rows read back in insertion order here, so row i holds edges[i]. Row 6 shows 0.004 stored as
    // 0.00, and row 8 shows the Double 7.0 stored as the integer 7.
    EXPECT_TRUE(rows[0][1] == edges[0].second);
    EXPECT_TRUE(rows[4][6] == Value{Decimal{"-922337203685477.5808"}});
    EXPECT_TRUE(rows[6][7] == Value{Decimal{"0.00"}});
    EXPECT_TRUE(rows[8][5] == Value{std::int64_t{7}});
    EXPECT_TRUE(Checker(*db).run().ok());
}

TEST(WriteErrors, DefinitionsAreChecked)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "defs.mdb");
    TableSpec good = limitsTable();
    writer->createTable(good);
    // Each design must throw, and the check at the end confirms that no table was left behind.
    const auto refused = [&](TableSpec design, const char *what) {
        SCOPED_TRACE(what);
        EXPECT_THROW(writer->createTable(design), Error);
    };
    // Each variant copies the good design and changes one thing. Where the name is not the point
    // it gets a fresh name, so only that one fault can cause the refusal.
    refused(good, "the same table twice");
    TableSpec renamed = good;
    renamed.name = "limits";
    refused(renamed, "a name differing only in case");
    TableSpec system = good;
    system.name = "MSysMine";
    refused(system, "a system table name");
    TableSpec dotted = good;
    dotted.name = "a.b";
    refused(dotted, "a dot in a name");
    TableSpec twice = good;
    twice.name = "Twice";
    // Appends a second copy of Code.
    twice.columns.push_back(twice.columns[1]);
    refused(twice, "a duplicate column");
    TableSpec noColumn = good;
    noColumn.name = "NoColumn";
    noColumn.indexes.push_back({"Missing", {"Nope"}, {}, false, false});
    refused(noColumn, "an index on a missing column");
    TableSpec memoIndex = good;
    memoIndex.name = "MemoIndex";
    memoIndex.columns.push_back({"Notes", ColumnType::Memo});
    memoIndex.indexes.push_back({"ByNotes", {"Notes"}, {}, false, false});
    refused(memoIndex, "an index on a Memo");
    TableSpec wideText = good;
    wideText.name = "Wide";
    // Text(255) is accepted in the Wide test, so 256 is the first width refused here.
    wideText.columns.push_back({"TooWide", ColumnType::Text, 256});
    refused(wideText, "Text(256)");
    TableSpec badDecimal = good;
    badDecimal.name = "BadDecimal";
    ColumnSpec decimal{"D", ColumnType::Decimal};
    decimal.precision = 29;
    badDecimal.columns.push_back(decimal);
    refused(badDecimal, "Decimal(29,0)");
    TableSpec twoKeys = good;
    twoKeys.name = "TwoKeys";
    // Its last two values match those of PrimaryKey, making a second primary key.
    twoKeys.indexes.push_back({"Second", {"Code"}, {}, true, true});
    refused(twoKeys, "two primary keys");
    // Only Limits exists, so no refused design left a table behind.
    EXPECT_EQ(writer->tableNames(), std::vector<std::string>{"Limits"});
}

TEST(WriteErrors, ARowTooLargeForAPageIsRefused)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "wide.mdb");
    TableSpec table;
    table.name = "Wide";
    for (int i = 0; i < 10; ++i)
        table.columns.push_back({"t" + std::to_string(i), ColumnType::Text, 255});
    writer->createTable(table);
    // Characters above U+00FF cannot be compressed: 10 x 255 x 2 bytes exceed a page.
    const std::string wide = [] {
        std::string text;
        // Each three-byte UTF-8 sequence is one character, so every value is exactly 255
        // characters. No single column is over its limit; only the row as a whole is refused.
        for (int i = 0; i < 255; ++i)
            text += "\xE4\xB8\xAD";
        return text;
    }();
    try {
        writer->insert("Wide", std::vector<Value>(10, wide));
        ADD_FAILURE() << "accepted";
    } catch (const Error &error) {
        // The message must name the table.
        EXPECT_NE(std::string(error.what()).find("\"Wide\""), std::string::npos) << error.what();
    }
    // Compressible text of the same length fits.
    writer->insert("Wide", std::vector<Value>(10, std::string(255, 'x')));
    writer->commit();
}

} // namespace
