// Memo and OLE Object values of every size class: inside the row, one row of their own, and
// chains of rows across pages.
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

constexpr std::size_t mdbExportMemoLimit = 199999;

class WriteLongValues : public ::testing::TestWithParam<const char *> {};

TEST_P(WriteLongValues, EverySizeReadsBackExactly)
{
    // Sizes around each boundary: inline (64 bytes), one row (a page less its header), chains.
    const std::size_t sizes[] = {0, 1, 32, 33, 64, 65, 2039, 2040, 2041, 4076, 4077, 8200, 1 << 20};
    writetest::ValueGenerator gen(42);
    TempFolder folder;
    const auto path = folder.path() / (std::string("long") + GetParam());
    TableSpec table;
    table.name = "Long Values";
    table.columns = {{"n", ColumnType::Long}, {"memo", ColumnType::Memo}, {"ole", ColumnType::Ole}};
    std::vector<std::vector<Value>> written;
    for (std::size_t size : sizes) {
        // The memo's text alternates compressible and wide characters so both encodings occur.
        std::string memo;
        while (memo.size() < size)
            memo += (memo.size() / 97) % 2 ? "\xE2\x82\xAC" : "a";
        Binary ole(size);
        for (auto &b : ole)
            b = static_cast<std::uint8_t>(gen.number(0, 255));
        written.push_back({std::int64_t(size), memo, ole});
    }
    written.push_back({std::int64_t{-1}, Value{}, Value{}});
    {
        auto writer = Writer::create(path);
        writer->createTable(table);
        for (const auto &row : written)
            writer->insert(table.name, row);
        writer->commit();
    }
    const auto db = Database::open(path);
    const auto rows = writetest::readRows(*db, table.name);
    ASSERT_EQ(rows.size(), written.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i][1] == written[i][1]) << "memo of row " << i;
        EXPECT_TRUE(rows[i][2] == written[i][2]) << "OLE of row " << i;
    }
    EXPECT_TRUE(Checker(*db).run().ok());

    // mdb-tools reads the same memos (its export prints each in full; binary data is left out).
    const auto exported = writetest::runCommand("mdb-export -H -b strip -d '|' -q '' " + writetest::shellQuoted(path.string()) +
                                                " " + writetest::shellQuoted(table.name) + " | cut -d'|' -f1-2");
    ASSERT_EQ(exported.exitCode, 0) << exported.out.substr(0, 200);
    std::size_t line = 0, start = 0;
    while (start < exported.out.size() && line < written.size() - 1) {
        const std::size_t end = exported.out.find('\n', start);
        const std::string text = exported.out.substr(start, end - start);
        const std::size_t bar = text.find('|');
        ASSERT_NE(bar, std::string::npos) << text.substr(0, 80);
        const std::string memo = std::get<std::string>(written[line][1]);
        const std::string exportedMemo = text.substr(bar + 1);
        // mdb-export cuts memos at its buffer of just under 200,000 bytes.
        if (memo.size() < mdbExportMemoLimit)
            EXPECT_EQ(exportedMemo, memo) << "mdb-export memo of row " << line;
        else
            EXPECT_EQ(exportedMemo, memo.substr(0, exportedMemo.size())) << "mdb-export memo of row " << line;
        start = end + 1;
        ++line;
    }
    EXPECT_EQ(line, written.size() - 1);
}

// A row handed over (the insert that fills the AutoNumber in the row instead of copying it)
// numbers and stores exactly as a row lent: nulls take the next number, a given number stays.
TEST_P(WriteLongValues, ARowGivenUpIsNumberedAndStoredLikeALentOne)
{
    TempFolder folder;
    const auto path = folder.path() / (std::string("given") + GetParam());
    TableSpec table;
    table.name = "Pictures";
    ColumnSpec id{"id", ColumnType::Long};
    id.autoNumber = true;
    table.columns = {id, {"picture", ColumnType::Ole}};
    table.indexes.push_back({"PrimaryKey", {"id"}, {}, true, true});
    const Binary picture(100000, 0xA5);
    {
        auto writer = Writer::create(path);
        writer->createTable(table);
        EXPECT_EQ(writer->insert("Pictures", std::vector<Value>{Value{}, picture}), 1);
        EXPECT_EQ(writer->insert("Pictures", std::vector<Value>{std::int64_t{10}, picture}), 10);
        std::vector<Value> lent{Value{}, Binary{1, 2, 3}};
        EXPECT_EQ(writer->insert("Pictures", lent), 11);
        EXPECT_TRUE(isNull(lent[0])) << "a row lent is left as it was";
        EXPECT_THROW(writer->insert("Pictures", std::vector<Value>{Value{}}), Error);
        writer->commit();
    }
    const auto rows = writetest::readRows(*Database::open(path), "Pictures");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0] == (std::vector<Value>{std::int64_t{1}, picture}));
    EXPECT_TRUE(rows[1] == (std::vector<Value>{std::int64_t{10}, picture}));
    EXPECT_TRUE(rows[2] == (std::vector<Value>{std::int64_t{11}, Binary{1, 2, 3}}));
}

INSTANTIATE_TEST_SUITE_P(Formats, WriteLongValues, ::testing::Values(".mdb", ".accdb"),
                         [](const auto &info) { return std::string(info.param + 1); });

} // namespace
