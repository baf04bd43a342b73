// The checker passes every file Access made and finds deliberate damage, naming what is wrong.
#include "CommandRun.h"
#include "FixturePaths.h"
#include "TempFile.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace accessdb;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string describe(const CheckReport &report)
{
    std::string text;
    for (const CheckProblem &p : report.problems)
        text += "  [" + p.table + "] [" + p.index + "] " + p.message + "\n";
    return text;
}

// Runs the command-line tool and returns its exit code and what it printed.
std::pair<int, std::string> runTool(const std::string &arguments)
{
    const testcmd::CommandRun run =
        testcmd::runCommand(testcmd::shellQuoted(ACCESSDB_TOOL_PATH) + " " + arguments);
    return {run.exitCode, run.out};
}

// A private copy of a fixture that a test may damage; removed when the test ends.
class DamagedCopy {
public:
    explicit DamagedCopy(const std::string &fixture) : path_(folder_.path() / fixture)
    {
        fs::copy_file(fixtures::file(fixture), path_);
        database_ = Database::open(path_);
    }

    const Database &database() const { return *database_; }
    const fs::path &path() const { return path_; }
    std::uint32_t pageSize() const { return database_->format().pageSize; }
    std::vector<std::uint8_t> page(std::uint32_t number) const { return *database_->pages()->page(number); }

    // Overwrites bytes of the file. The database opened before keeps its cached pages, so the
    // damage is seen through a fresh open.
    void write(std::uint64_t offset, const std::vector<std::uint8_t> &bytes) const
    {
        std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeOnPage(std::uint32_t page, std::size_t at, const std::vector<std::uint8_t> &bytes) const
    {
        write(std::uint64_t(page) * pageSize() + at, bytes);
    }

    CheckReport check() const { return Checker(*Database::open(path_)).run(); }

private:
    TempFolder folder_;
    fs::path path_;
    std::unique_ptr<Database> database_;
};

const RealIndex &primaryKeyOf(const TableDef &table)
{
    for (const Index &index : table.indexes)
        if (index.isPrimaryKey())
            return *table.realIndexOf(index);
    throw std::runtime_error("table " + table.name + " has no primary key");
}

// Where the first entry of an index leaf page ends: the first bit set in the entry mask.
std::size_t firstEntryEnd(const Format &format, const std::vector<std::uint8_t> &page)
{
    const std::size_t mask = format.version == FileVersion::Jet3 ? 22 : 27;
    const std::size_t maskSize = format.version == FileVersion::Jet3 ? 226 : 453;
    for (std::size_t bit = 0; bit < maskSize * 8; ++bit)
        if (page[mask + bit / 8] & (1u << (bit % 8)))
            return mask + maskSize + bit;
    throw std::runtime_error("index page without entries");
}

// The n-th live row of a table (from 0), as the table's cursor meets it.
RowId nthRow(const Database &db, const std::string &table, int n = 0)
{
    Cursor cursor = db.cursor(table);
    for (int i = 0; i <= n; ++i)
        if (!cursor.next())
            throw std::runtime_error("table " + table + " has too few rows");
    return cursor.rowId();
}

// Where a row's bytes lie on its page: offset and length.
std::pair<std::size_t, std::size_t> rowBytes(const DamagedCopy &copy, const RowId &row)
{
    const auto page = copy.page(row.page);
    const RowSlot slot = rowSlot(copy.database().format(), ByteView(page.data(), page.size()), row.row);
    return {static_cast<std::size_t>(slot.bytes.data() - page.data()), slot.bytes.size()};
}

// An inline usage map is a kind byte, a start page and a bitmap: clears the bitmap.
void clearInlineMap(const DamagedCopy &copy, std::uint32_t mapPointer)
{
    const RowId mapRow = RowId::fromPointer(mapPointer);
    const auto [at, size] = rowBytes(copy, mapRow);
    ASSERT_EQ(copy.page(mapRow.page)[at], 0) << "the fixture's map is expected inline";
    copy.writeOnPage(mapRow.page, at + 5, Bytes(size - 5, 0));
}

// Sets a page's bit in the file's map of free pages (row 0 of page 1, inline in the fixtures).
void markFree(const DamagedCopy &copy, std::uint32_t page)
{
    const RowId mapRow{1, 0};
    const auto [at, size] = rowBytes(copy, mapRow);
    const auto bytes = copy.page(mapRow.page);
    ASSERT_EQ(bytes[at], 0) << "the fixture's free-page map is expected inline";
    const ByteView row(bytes.data() + at, size);
    const std::uint32_t bit = page - row.u32(1);
    ASSERT_LT(5 + bit / 8, size) << "the page lies outside the map";
    const std::size_t byteAt = at + 5 + bit / 8;
    copy.writeOnPage(mapRow.page, byteAt, {static_cast<std::uint8_t>(bytes[byteAt] | (1u << (bit % 8)))});
}

struct DamageCase {
    const char *name;
    const char *fixture;
    const char *table;
    std::function<void(const DamagedCopy &, const TableDef &)> damage;
    const char *expected; // a fragment of the fault's message
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DamageCase &c, std::ostream *out)
{
    *out << c.name;
}

class CheckDamage : public testing::TestWithParam<DamageCase> {};

class CheckFixture : public testing::TestWithParam<fs::path> {};

std::vector<fs::path> fixtureFiles()
{
    std::vector<fs::path> files = fixtures::all();
    if (files.empty())
        files.push_back("none"); // keeps the suite instantiated, so that the test reports the absence
    return files;
}

} // namespace

TEST_P(CheckFixture, AccessMadeFilePasses)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(GetParam());
    const CheckReport report = Checker(*db).run();
    EXPECT_TRUE(report.ok()) << describe(report);
    EXPECT_GT(report.tables, 0u);
    EXPECT_GT(report.indexes, 0u);
}

INSTANTIATE_TEST_SUITE_P(AccessFiles, CheckFixture, testing::ValuesIn(fixtureFiles()),
                         [](const testing::TestParamInfo<fs::path> &info) {
                             std::string name = info.param.filename().string();
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_P(CheckDamage, IsFoundAndNamed)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const DamageCase &c = GetParam();
    const DamagedCopy copy(c.fixture);
    ASSERT_TRUE(Checker(copy.database()).run().ok()) << "the fixture must pass before it is damaged";
    c.damage(copy, *copy.database().tableDef(c.table));

    const CheckReport report = copy.check();
    ASSERT_FALSE(report.ok());
    bool found = false;
    for (const CheckProblem &p : report.problems)
        found = found || (p.table == c.table && p.message.find(c.expected) != std::string::npos);
    EXPECT_TRUE(found) << "expected a fault of table " << c.table << " containing \"" << c.expected
                       << "\", got:\n"
                       << describe(report);
}

const DamageCase damageCases[] = {
    {"FlippedKeyByte", "indexTestV2000.mdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         // The last key byte of the first entry on the primary key's root leaf (just before its
         // 4-byte row pointer).
         const std::uint32_t root = primaryKeyOf(table).rootPage;
         const auto page = copy.page(root);
         const std::size_t at = firstEntryEnd(copy.database().format(), page) - 5;
         copy.writeOnPage(root, at, {static_cast<std::uint8_t>(page[at] ^ 0x01)});
     },
     "holds the key"},
    {"DroppedRow", "testV2007.accdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         // Mark the table's first row deleted in its page's row table: its index entries remain.
         const RowId row = nthRow(copy.database(), table.name);
         const auto page = copy.page(row.page);
         const std::size_t at = copy.database().format().dataRowCountOffset + 2 + 2u * row.row;
         copy.writeOnPage(row.page, at + 1, {static_cast<std::uint8_t>(page[at + 1] | 0x80)});
     },
     "which is not an indexed live row"},
    {"ClearedUsageMap", "testV2000.mdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) { clearInlineMap(copy, table.usageMapPointer); },
     "neither its usage map nor the free-page map lists it"},
    {"ClearedIndexUsageMap", "indexTestV2007.accdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         clearInlineMap(copy, primaryKeyOf(table).usageMapPointer);
     },
     "is not listed in the index's usage map"},
    {"RowsOnAFreePage", "testV2000.mdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         markFree(copy, nthRow(copy.database(), table.name).page);
     },
     "holds rows of the table but the file lists it as free"},
    {"DefinitionPageMarkedFree", "testV2000.mdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) { markFree(copy, table.firstPage); },
     "definition page"},
    {"IndexPageMarkedFree", "testV2007.accdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) { markFree(copy, primaryKeyOf(table).rootPage); },
     "is in use but the file lists it as free"},
    {"DuplicatePrimaryKey", "indexTestV2000.mdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         // Give the second row the first row's id (a Long in the rows' fixed area after the
         // 2-byte column count).
         const Column &id = *table.column("id");
         const RowId first = nthRow(copy.database(), table.name, 0);
         const RowId second = nthRow(copy.database(), table.name, 1);
         const auto [firstAt, firstSize] = rowBytes(copy, first);
         const auto [secondAt, secondSize] = rowBytes(copy, second);
         const auto page = copy.page(first.page);
         const auto value = page.begin() + static_cast<std::ptrdiff_t>(firstAt + 2 + id.fixedOffset);
         copy.writeOnPage(second.page, secondAt + 2 + id.fixedOffset, Bytes(value, value + 4));
     },
     "the unique index holds the same key"},
    {"NullInPrimaryKey", "indexTestV2000.mdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         // The null mask ends the row, one bit per column number, set when the value is present.
         const Column &id = *table.column("id");
         const RowId row = nthRow(copy.database(), table.name);
         const auto [at, size] = rowBytes(copy, row);
         const std::size_t maskSize = (table.columns.size() + 7) / 8;
         const std::size_t byteAt = at + size - maskSize + id.number / 8;
         const auto page = copy.page(row.page);
         copy.writeOnPage(row.page, byteAt,
                          {static_cast<std::uint8_t>(page[byteAt] & ~(1u << (id.number % 8)))});
     },
     "has a null in a column of an index that allows none"},
    {"IndexPageOfAnotherTable", "indexTestV2010.accdb", "Table1",
     [](const DamagedCopy &copy, const TableDef &table) {
         const std::uint32_t root = primaryKeyOf(table).rootPage;
         const std::uint32_t other = table.firstPage + 1;
         copy.writeOnPage(root, 4,
                          {static_cast<std::uint8_t>(other), static_cast<std::uint8_t>(other >> 8),
                           static_cast<std::uint8_t>(other >> 16), static_cast<std::uint8_t>(other >> 24)});
     },
     "belongs to the table at page"},
};

INSTANTIATE_TEST_SUITE_P(Damage, CheckDamage, testing::ValuesIn(damageCases),
                         [](const testing::TestParamInfo<DamageCase> &info) { return info.param.name; });

TEST(CheckCommand, ExitCodeAndReportFollowTheVerdict)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto [goodCode, goodOutput] =
        runTool("check \"" + fixtures::file("testV2010.accdb").string() + "\"");
    EXPECT_EQ(goodCode, 0) << goodOutput;
    EXPECT_NE(goodOutput.find(": ok ("), std::string::npos) << goodOutput;

    const DamagedCopy copy("testV2010.accdb");
    const TableDef &table = *copy.database().tableDef("Table1");
    copy.writeOnPage(primaryKeyOf(table).rootPage, 0, {0x01}); // no longer an index page
    const auto [badCode, badOutput] = runTool("check \"" + copy.path().string() + "\"");
    EXPECT_EQ(badCode, 1) << badOutput;
    EXPECT_NE(badOutput.find("table \"Table1\""), std::string::npos) << badOutput;
    EXPECT_NE(badOutput.find("is not an index page"), std::string::npos) << badOutput;

    EXPECT_EQ(runTool("check").first, 2);
}
