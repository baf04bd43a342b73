// Catalog answers: tables, columns with their SQL type names, indexes and primary keys.
#include "FixturePaths.h"
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>
#include <accessdb/Metadata.h>

#include <gtest/gtest.h>

namespace {

using namespace accessdb;
using sqltest::TextRows;

// The rows of a metadata answer without the two always-empty catalog and schema columns.
TextRows answer(const Database &database, const char *kind, const char *table = "")
{
    // The table argument is passed on as given; for Tables it stays at its default, and the answer
    // lists both tables of the script.
    auto rows = metadata(database, kind, table);
    TextRows out;
    for (const auto &row : sqltest::textRows(*rows))
        out.emplace_back(row.begin() + 2, row.end());
    return out;
}

// Everything declares one column of each type the Columns test checks, so their ordinal positions
// run 1 to 15 in declaration order; Second has no primary key, only the unique constraint uk with
// b descending ahead of a.
const char *const script = R"(
create table Everything (id counter, t text(40) not null, m memo, b byte, s smallint, l long, r real,
  d double, c currency, n decimal(12,3), w datetime, y bit, o longbinary, x binary(16), g guid,
  constraint pk primary key (id));
create table Second (a long, b text(10), constraint uk unique (b desc, a));
)";

TEST(SqlMetadataTest, ColumnsReportTypeNamesLengthsAndNullability)
{
    sqltest::ScriptDatabase db(script);
    // The last field is 0 for id, the primary key, and for t, declared not null, and 1 for every
    // other column; only the decimal column fills the two fields after the length, with its
    // precision 12 and scale 3.
    const TextRows expected = {
        {"Everything", "id", "1", "COUNTER", "4", "Null", "Null", "0"},
        {"Everything", "t", "2", "VARCHAR", "40", "Null", "Null", "0"},
        {"Everything", "m", "3", "LONGCHAR", "0", "Null", "Null", "1"},
        {"Everything", "b", "4", "BYTE", "1", "Null", "Null", "1"},
        {"Everything", "s", "5", "SMALLINT", "2", "Null", "Null", "1"},
        {"Everything", "l", "6", "INTEGER", "4", "Null", "Null", "1"},
        {"Everything", "r", "7", "REAL", "4", "Null", "Null", "1"},
        {"Everything", "d", "8", "DOUBLE", "8", "Null", "Null", "1"},
        {"Everything", "c", "9", "CURRENCY", "8", "Null", "Null", "1"},
        {"Everything", "n", "10", "DECIMAL", "17", "12", "3", "1"},
        {"Everything", "w", "11", "DATETIME", "8", "Null", "Null", "1"},
        {"Everything", "y", "12", "BIT", "1", "Null", "Null", "1"},
        {"Everything", "o", "13", "LONGBINARY", "0", "Null", "Null", "1"},
        {"Everything", "x", "14", "BINARY", "16", "Null", "Null", "1"},
        {"Everything", "g", "15", "GUID", "16", "Null", "Null", "1"},
    };
    // The table is named in lower case here and is still found.
    TextRows columns = answer(db.database(), "Columns", "everything");
    for (auto &row : columns)
        row.pop_back(); // DEFAULT_VALUE: none were declared
    EXPECT_EQ(columns, expected);
}

TEST(SqlMetadataTest, TablesIndexesAndKeysInCatalogAndKeyOrder)
{
    sqltest::ScriptDatabase db(script);
    EXPECT_EQ(answer(db.database(), "Tables"), (TextRows{{"Everything", "TABLE"}, {"Second", "TABLE"}}));
    // The last field reads true for the unique constraint uk here and for the primary key of the
    // Access-made file, and false for its index B.
    EXPECT_EQ(answer(db.database(), "Indexes", "Second"), (TextRows{{"Second", "Null", "Null", "uk", "true"}}));
    // Key positions follow the constraint's column order, with D for b, declared desc, and A for
    // a, which declared no direction.
    EXPECT_EQ(answer(db.database(), "IndexColumns", "Second"),
              (TextRows{{"Second", "Null", "Null", "uk", "b", "1", "D"}, {"Second", "Null", "Null", "uk", "a", "2", "A"}}));
    // SpecialColumns lists the primary key columns; Second has only a unique constraint, so its
    // answer is empty.
    EXPECT_EQ(answer(db.database(), "SpecialColumns", "Everything"), (TextRows{{"Everything", "id", "1"}}));
    EXPECT_TRUE(answer(db.database(), "SpecialColumns", "Second").empty());
}

TEST(SqlMetadataTest, AccessMadeFileReportsItsKeysAndTypes)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto database = Database::open(fixtures::file("testV2000.mdb"));
    EXPECT_EQ(answer(*database, "SpecialColumns", "Table1"), (TextRows{{"Table1", "A", "1"}}));
    // The rows are searched rather than compared whole, so other indexes in the file and their
    // order do not matter.
    const TextRows indexes = answer(*database, "Indexes", "Table1");
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), std::vector<std::string>{"Table1", "Null", "Null", "PrimaryKey", "true"}),
              indexes.end());
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), std::vector<std::string>{"Table1", "Null", "Null", "B", "false"}),
              indexes.end());
    const TextRows columns = answer(*database, "Columns", "Table1");
    ASSERT_EQ(columns.size(), 9u);
    EXPECT_EQ(columns[0][3], "VARCHAR");
    EXPECT_EQ(columns[0][4], "50");
    EXPECT_EQ(columns[8][3], "BIT");
}

TEST(SqlMetadataTest, UnknownKindsAndTablesAreErrors)
{
    sqltest::ScriptDatabase db(script);
    // Both fail at the metadata call itself, before any row is read.
    EXPECT_THROW(metadata(db.database(), "Procedures"), Error);
    EXPECT_THROW(metadata(db.database(), "Columns", "Nowhere"), Error);
}

} // namespace
