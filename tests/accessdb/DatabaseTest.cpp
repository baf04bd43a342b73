/*
 * Tests for opening Access files made by Access itself, read through fixture databases from
 * FixturePaths.h. Each test opens a Database, then checks its format version, its table
 * definitions, its indexes, or the rows a Cursor yields. Two local helpers turn a table's rows and
 * column list into plain vectors so they can be compared whole. Every test first calls
 * ACCESSDB_REQUIRE_FIXTURES, so it is skipped when the fixture folder is absent, or fails when the
 * CI variable is set.
 */
#include "FixturePaths.h"

#include <accessdb/Database.h>

#include <gtest/gtest.h>

#include <map>

using namespace accessdb;

namespace {

// Drains a cursor opened by table name into one vector of values per row, in the order the cursor
// yields them.
std::vector<std::vector<Value>> readAll(const Database &db, const std::string &table)
{
    std::vector<std::vector<Value>> rows;
    Cursor cursor = db.cursor(table);
    while (cursor.next())
        rows.push_back(cursor.values());
    return rows;
}

// Column names in definition order, so a whole column list can be compared against one literal
// vector.
std::vector<std::string> columnNames(const TableDef &table)
{
    std::vector<std::string> names;
    for (const Column &c : table.columns)
        names.push_back(c.name);
    return names;
}

} // namespace

TEST(Database, RecognisesTheVersionOfEveryFixture)
{
    ACCESSDB_REQUIRE_FIXTURES();
    // Name fragments mapped to the version a file containing them must report; std::map iterates
    // these in key order, not the order written.
    const std::map<std::string, FileVersion> byNamePart = {
        {"V1997", FileVersion::Jet3}, {"V2000", FileVersion::Jet4}, {"2007", FileVersion::Ace12},
        {"2010", FileVersion::Ace14}, {"2016", FileVersion::Ace16}, {"jet4", FileVersion::Jet4},
        {"empty.mdb", FileVersion::Jet4}};
    int checked = 0;
    for (const auto &path : fixtures::all()) {
        const std::string name = path.filename().string();
        // A file whose name holds several fragments is checked once for each, so every matching
        // fragment must agree with the reported version.
        for (const auto &[part, version] : byNamePart) {
            if (name.find(part) == std::string::npos)
                continue;
            EXPECT_EQ(Database::open(path)->format().version, version) << name;
            ++checked;
        }
    }
    // Guards against a vacuous pass when no fixture name matches any fragment.
    EXPECT_GT(checked, 0);
}

// Deleted rows must be skipped and overflow rows followed to their real place: the rows a scan
// yields are exactly the rows the table definition counts. (Access lets that count go stale in
// some other files, so only these files, made to test deletion and overflow, are compared.)
TEST(Database, SkipsDeletedRowsAndFollowsOverflowRows)
{
    ACCESSDB_REQUIRE_FIXTURES();
    for (const char *file : {"delTestV2000.mdb", "overflowTestV2000.mdb", "overflowTestV2007.accdb"}) {
        const auto db = Database::open(fixtures::file(file));
        for (const std::string &name : db->tableNames()) {
            const auto def = db->tableDef(name);
            Cursor cursor = db->cursor(name);
            std::uint32_t rows = 0;
            std::vector<RowId> seen;
            // Each row must have one value per defined column, and no row id may come up twice;
            // the linear search over seen ids grows with the row count.
            while (cursor.next()) {
                ASSERT_EQ(cursor.values().size(), def->columns.size());
                EXPECT_EQ(std::find(seen.begin(), seen.end(), cursor.rowId()), seen.end());
                seen.push_back(cursor.rowId());
                ++rows;
            }
            // The stream keeps going after a failure, so the message names both the file and the
            // table that miscounted.
            EXPECT_EQ(rows, def->rowCount) << file << " " << name;
        }
    }
}

TEST(Database, ReadsEveryBasicTypeInEveryVersion)
{
    ACCESSDB_REQUIRE_FIXTURES();
    // The same table, made by each Access version.
    for (const char *file : {"testV1997.mdb", "testV2000.mdb", "testV2007.accdb", "testV2010.accdb"}) {
        const auto db = Database::open(fixtures::file(file));
        const auto def = db->tableDef("table1"); // names match without regard to case
        EXPECT_EQ(columnNames(*def), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I"}));
        const auto rows = readAll(*db, "Table1");
        // Row order is not assumed: whichever of the two rows equals the expected values is
        // chosen, and if neither does, rows[1] is compared and the mismatch is reported.
        ASSERT_EQ(rows.size(), 2u) << file;
        const std::vector<Value> expected = {std::string("abcdefg"), std::string("hijklmnop"), std::int64_t{2},
                                             std::int64_t{222}, std::int64_t{333333333}, 444.555,
                                             DateTime{27293.0}, Decimal{"3.5000"}, true};
        const auto &row = rows[0] == expected ? rows[0] : rows[1];
        EXPECT_EQ(row, expected) << file;
        // Column G holds the date serial 27293.0, which must format as this exact text.
        EXPECT_EQ(std::get<DateTime>(row[6]).text(), "1974-09-21 00:00:00");
    }
}

TEST(Database, SeparatesUserTablesSystemTablesAndQueries)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(fixtures::file("testV2000.mdb"));
    const auto user = db->tableNames();
    const auto system = db->systemTableNames();
    // User tables come back in this order and exclude MSysObjects, which only the system list
    // holds.
    EXPECT_EQ(user, (std::vector<std::string>{"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_NE(std::find(system.begin(), system.end(), "MSysObjects"), system.end());
    for (const std::string &name : user)
        EXPECT_FALSE(db->tableDef(name)->isSystem) << name;
    EXPECT_TRUE(db->tableDef("MSysObjects")->isSystem);
    // An unknown name throws Error rather than yielding a null definition.
    EXPECT_THROW(db->tableDef("NoSuchTable"), Error);
    // A file with no user tables yields an empty list, not an error.
    EXPECT_TRUE(Database::open(fixtures::file("empty2016.accdb"))->tableNames().empty());
}

TEST(Database, ExposesRealAndLogicalIndexes)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(fixtures::file("indexTestV2000.mdb"));
    for (const std::string &name : db->tableNames()) {
        const auto def = db->tableDef(name);
        ASSERT_FALSE(def->indexes.empty()) << name;
        bool primaryKey = false;
        for (const Index &index : def->indexes) {
            // Each logical index must resolve to a real index whose key columns all exist in the
            // table.
            const RealIndex *real = def->realIndexOf(index);
            ASSERT_NE(real, nullptr) << index.name;
            ASSERT_FALSE(real->columns.empty()) << index.name;
            for (const IndexColumn &key : real->columns)
                EXPECT_NE(def->columnByNumber(key.columnNumber), nullptr) << index.name;
            EXPECT_GT(real->rootPage, 0u);
            // The root page must be a real page inside the file: above page 0 and below the page
            // count.
            EXPECT_LT(real->rootPage, db->pages()->pageCount());
            if (index.isPrimaryKey()) {
                primaryKey = true;
                EXPECT_FALSE(index.foreignKey.has_value());
                // In this fixture, the first key column of every primary key is the column named
                // "id".
                EXPECT_EQ(def->columnByNumber(real->columns[0].columnNumber)->name, "id");
            }
        }
        EXPECT_TRUE(primaryKey) << name;
    }
    // Table3's primary key is unique and required, its "id" index a plain one (Access records
    // the flags after four unknown bytes behind the root page); Table1 refers to Table2 and Table3.
    const auto table3 = db->tableDef("Table3");
    // Positions 1 and 2 of Table3's index list are fixed by this file; the names and flags are
    // asserted before the real indexes are used.
    const RealIndex *id = table3->realIndexOf(table3->indexes[1]);
    ASSERT_EQ(table3->indexes[1].name, "id");
    EXPECT_FALSE(id->isUnique());
    const RealIndex *key = table3->realIndexOf(table3->indexes[2]);
    ASSERT_TRUE(table3->indexes[2].isPrimaryKey());
    EXPECT_TRUE(key->isUnique());
    EXPECT_TRUE(key->isRequired());
    const auto table1 = db->tableDef("Table1");
    int foreignKeys = 0;
    for (const Index &index : table1->indexes) {
        if (!index.isForeignKey())
            continue;
        ++foreignKeys;
        ASSERT_TRUE(index.foreignKey.has_value());
        const std::uint32_t otherPage = index.foreignKey->otherTablePage;
        // Each foreign key on Table1 must point at the definition page of either Table2 or Table3,
        // and exactly two such keys exist.
        EXPECT_TRUE(otherPage == db->findTable("Table2")->tablePage() || otherPage == db->findTable("Table3")->tablePage());
    }
    EXPECT_EQ(foreignKeys, 2);
}

TEST(Database, ReadsLongValuesOfEverySize)
{
    ACCESSDB_REQUIRE_FIXTURES();
    // MSP_PROJECTS holds a long memo and a multi-page OLE object; MSysObjects holds many
    // property blobs. Every long value must come back whole: its length is what the field
    // header says, which the reader checks.
    const auto db = Database::open(fixtures::file("test2V2000.mdb"));
    const auto def = db->tableDef("MSP_PROJECTS");
    const auto rows = readAll(*db, "MSP_PROJECTS");
    ASSERT_EQ(rows.size(), 1u);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < def->columns.size(); ++i) {
        // Only Binary values are measured; the longest must exceed one page, so it can only come
        // back whole if the reader follows the value across pages.
        if (const auto *bytes = std::get_if<Binary>(&rows[0][i]))
            longest = std::max(longest, bytes->size());
    }
    EXPECT_GT(longest, db->format().pageSize); // spans pages
}

TEST(Database, KeepsTheCompressedUnicodeAndCalculatedValues)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(fixtures::file("calcFieldTestV2010.accdb"));
    const auto def = db->tableDef("Table1");
    const Column *lastFirst = def->column("LastFirst");
    ASSERT_NE(lastFirst, nullptr);
    EXPECT_TRUE(lastFirst->isCalculated());
    const auto rows = readAll(*db, "Table1");
    ASSERT_FALSE(rows.empty());
    // A column's position in a row is its offset within the definition's columns vector.
    const auto at = [&](const char *name) { return std::size_t(def->column(name) - def->columns.data()); };
    for (const auto &row : rows) {
        // The calculated values follow from the stored ones.
        const auto &first = std::get<std::string>(row[at("FirstName")]);
        const auto &last = std::get<std::string>(row[at("LastName")]);
        // For a row with LastName "Doe" and FirstName "Jo", LastFirst must be "Doe, Jo" and
        // LastFirstLen 7, which is 3 + 2 + 2.
        EXPECT_EQ(std::get<std::string>(row[at("LastFirst")]), last + ", " + first);
        EXPECT_EQ(std::get<std::int64_t>(row[at("LastFirstLen")]), std::int64_t(last.size() + 2 + first.size()));
        EXPECT_EQ(std::get<std::string>(row[at("AllNames")]), last + ", " + first + "=" + last + ", " + first);
        EXPECT_EQ(std::get<Decimal>(row[at("DecimalTest")]), std::get<Decimal>(row[at("Popularity")]));
    }
}

TEST(Database, ReadsComplexColumnsAsTheirKeys)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(fixtures::file("complexDataTestV2007.accdb"));
    const auto def = db->tableDef("Table1");
    const Column *attachments = def->column("attach-data");
    ASSERT_NE(attachments, nullptr);
    // A complex column has a nonzero complex id, and each row holds an integer for it rather than
    // the attached data itself.
    EXPECT_EQ(attachments->type(), ColumnType::Complex);
    EXPECT_NE(attachments->complexId, 0);
    const auto rows = readAll(*db, "Table1");
    ASSERT_EQ(rows.size(), def->rowCount);
    for (const auto &row : rows)
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(row[std::size_t(attachments - def->columns.data())]));
}

TEST(Database, CursorOutlivesItsDatabase)
{
    ACCESSDB_REQUIRE_FIXTURES();
    auto db = Database::open(fixtures::file("testV2000.mdb"));
    Cursor cursor = db->cursor("Table1");
    // The Database is destroyed before the first next(), so the cursor must keep reachable
    // everything it reads.
    db.reset();
    int rows = 0;
    while (cursor.next())
        ++rows;
    EXPECT_EQ(rows, 2);
}
