// Equality on a whole index key finds rows through the index instead of reading the table.
#include "FixturePaths.h"
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace accessdb;
using sqltest::TextRows;

TextRows run(const Database &database, const std::string &sql, const Value &key)
{
    Statement statement({&database, nullptr}, sql);
    statement.bind(0, key);
    auto rows = statement.query();
    return sqltest::textRows(*rows);
}

std::string manyRows()
{
    std::string script = "create table Items (code text(20), n long, note text(100), constraint pk primary key (code));\n";
    for (int i = 0; i < 3000; ++i)
        script += "insert into Items values ('k" + std::to_string(i) + "', " + std::to_string(i % 7) + ", '"
                  + std::string(60, static_cast<char>('a' + i % 26)) + "');\n";
    return script;
}

TEST(SqlIndexLookupTest, KeyLookupsFindWhatAScanFinds)
{
    sqltest::ScriptDatabase db(manyRows());
    const Value keys[] = {std::string("k0"), std::string("k1499"), std::string("K2999"), std::string("k3000"),
                          std::string(""), Value()};
    for (const Value &key : keys) {
        const TextRows indexed = run(db.database(), "select code, n from Items where code = ?", key);
        const TextRows scanned = run(db.database(), "select code, n from Items where code & '' = ?", key);
        EXPECT_EQ(indexed, scanned) << sqltest::show(key);
    }
    EXPECT_EQ(run(db.database(), "select n from Items where code = ? and n = 5", std::string("k1500")), (TextRows{}));
    EXPECT_EQ(run(db.database(), "select n from Items where code = ? and n = 2", std::string("k1500")), (TextRows{{"2"}}));
}

TEST(SqlIndexLookupTest, AKeyLookupDoesNotReadTheOtherDataPages)
{
    const sqltest::ScriptDatabase db(manyRows());
    // Find the data page of one row and of another row elsewhere, then destroy the other page.
    Cursor cursor = db.database().cursor("Items");
    std::uint32_t wanted = 0, other = 0;
    while (cursor.next()) {
        const auto &code = std::get<std::string>(cursor.values()[0]);
        if (code == "k10")
            wanted = cursor.rowId().page;
        if (code == "k2900")
            other = cursor.rowId().page;
    }
    ASSERT_NE(wanted, 0u);
    ASSERT_NE(other, wanted);
    // The page stays a data page of the table, but its row offsets point past its end.
    std::vector<std::uint8_t> bytes = readBytes(db.path());
    const std::size_t pageSize = db.database().format().pageSize;
    const std::size_t rowOffsets = db.database().format().dataRowCountOffset + 2;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(other * pageSize + rowOffsets),
              bytes.begin() + static_cast<std::ptrdiff_t>((other + 1) * pageSize), 0x1F);
    const auto damaged = Database::openBytes(bytes, "damaged.mdb");

    EXPECT_EQ(run(*damaged, "select code, n from Items where code = :k", std::string("k10")), (TextRows{{"k10", "3"}}));
    EXPECT_THROW(run(*damaged, "select code, n from Items where code & '' = :k", std::string("k10")), Error);
}

TEST(SqlIndexLookupTest, DescendingIndexOfAnAccessMadeFile)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto database = Database::open(fixtures::file("compIndexTestV2000.mdb"));
    std::set<std::int64_t> keys;
    Cursor cursor = database->cursor("Table1");
    for (int row = 0; cursor.next(); ++row) {
        const auto *key = std::get_if<std::int64_t>(&cursor.values()[0]);
        if (key && row % 25 == 0) // a sample across the table keeps the scans few
            keys.insert(*key);
    }
    ASSERT_FALSE(keys.empty());
    keys.insert(*keys.rbegin() + 1); // a key no row has
    for (const std::int64_t key : keys) {
        const TextRows indexed = run(*database, "select * from Table1 where CD_AGENTE = ?", key);
        const TextRows scanned = run(*database, "select * from Table1 where CD_AGENTE + 0 = ?", key);
        EXPECT_EQ(indexed, scanned) << key;
    }
}

} // namespace
