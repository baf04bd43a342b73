// Equality on a whole index key, or on its leading columns, finds rows through the index instead
// of reading the table.
#include "FixturePaths.h"
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using namespace accessdb;
using sqltest::TextRows;

TextRows run(const Database &database, const std::string &sql, const std::vector<Value> &parameters)
{
    Statement statement({&database, nullptr}, sql);
    for (std::size_t i = 0; i < parameters.size(); ++i)
        statement.bind(i, parameters[i]);
    auto rows = statement.query();
    return sqltest::textRows(*rows);
}

TextRows run(const Database &database, const std::string &sql, const Value &key)
{
    return run(database, sql, std::vector<Value>{key});
}

// A WHERE clause that finds the same rows by reading the table: an OR at the top level leaves
// no equality to look up.
std::string scanned(const std::string &where)
{
    return "(" + where + ") or 1 = 0";
}

// The file's bytes with one data page of the table broken: it stays a data page of the table,
// but its row offsets point past its end, so reading its rows fails.
std::vector<std::uint8_t> breakDataPage(const sqltest::ScriptDatabase &db, std::uint32_t page)
{
    std::vector<std::uint8_t> bytes = readBytes(db.path());
    const std::size_t pageSize = db.database().format().pageSize;
    const std::size_t rowOffsets = db.database().format().dataRowCountOffset + 2;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page * pageSize + rowOffsets),
              bytes.begin() + static_cast<std::ptrdiff_t>((page + 1) * pageSize), 0x1F);
    return bytes;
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
    const auto damaged = Database::openBytes(breakDataPage(db, other), "damaged.mdb");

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

Value num(std::int64_t value)
{
    return value;
}

Value str(const char *text)
{
    return std::string(text);
}

// 30 groups of 100 parts, added group by group so that a group's rows share a few data pages;
// the key (grp, name descending, n) repeats its leading columns many times, and some names are
// Null.
std::string groupedParts()
{
    const char *const names[] = {"'Bolt'", "'BOLT'", "'nut'", "'W\u00e4sher'", "null"};
    std::string script = "create table Parts (id counter constraint pk primary key, grp long, name text(20), n long, "
                         "qty long, note text(100));\n"
                         "create index ByGroup on Parts (grp, name desc, n);\n";
    for (int i = 0; i < 3000; ++i)
        script += "insert into Parts (grp, name, n, qty, note) values (" + std::to_string(i / 100) + ", "
                  + names[i % 5] + ", " + std::to_string(i % 3) + ", " + std::to_string(i) + ", '"
                  + std::string(60, static_cast<char>('a' + i % 26)) + "');\n";
    return script;
}

class LeadingKeyColumns : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new sqltest::ScriptDatabase(groupedParts());
        // A data page holding rows of the last group only, which no look-up below asks for.
        std::set<std::int64_t> groups;
        for (int pass = 0; pass < 2; ++pass) {
            for (Cursor rows = db_->database().cursor("Parts"); rows.next();) {
                if (pass == 0 && rows.values()[4] == Value(std::int64_t{2950}))
                    lastGroupPage_ = rows.rowId().page;
                if (pass == 1 && rows.rowId().page == lastGroupPage_)
                    groups.insert(std::get<std::int64_t>(rows.values()[1]));
            }
        }
        ASSERT_EQ(groups, (std::set<std::int64_t>{29}));
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }

    static sqltest::ScriptDatabase *db_;
    static std::uint32_t lastGroupPage_;
};

sqltest::ScriptDatabase *LeadingKeyColumns::db_ = nullptr;
std::uint32_t LeadingKeyColumns::lastGroupPage_ = 0;

TEST_F(LeadingKeyColumns, SelectsFindWhatAScanFinds)
{
    struct Case {
        std::string where;
        std::vector<Value> parameters;
        std::optional<std::size_t> rows; // how many the query finds, where the data says it plainly
        bool indexed = true;             // false: the table has to be read
    };
    const Case cases[] = {
        {"grp = ?", {num(7)}, 100},
        {"grp = 7", {}, 100},
        {"grp = ? and name = ?", {num(7), str("bolt")}, 40}, // Bolt and BOLT
        {"name = ? and grp = ?", {str("NUT"), num(12)}, 20},
        {"grp = ? and name = ? and n = ?", {num(7), str("bolt"), num(2)}, 13},
        {"grp = ? and name = ? and qty > ?", {num(3), str("W\u00e4sher"), num(350)}, 10},
        {"grp = ? and n = ?", {num(4), num(1)}, 34}, // the key's third column without its second
        {"grp = ? and name is null", {num(8)}, 20},
        {"grp = ? and name = ?", {num(7), str("nut  ")}, 0}, // keys leave trailing spaces out, "=" does not
        {"grp = ? and name = ?", {num(7), str("washer")}, 0}, // accents count
        {"grp = ?", {str("7")}, 100},
        {"grp = ?", {7.0}, 100},
        {"grp = ?", {Value()}, 0},
        {"grp = ? and name = ?", {num(7), Value()}, 0},
        {"grp = ? and name = ?", {num(30), str("bolt")}, 0},
        {"grp = ?", {7.5}, 0, false},
        {"name = ? and n = ?", {str("nut"), num(1)}, 200, false},
    };
    const auto damaged = Database::openBytes(breakDataPage(*db_, lastGroupPage_), "damaged.mdb");
    const std::string select = "select id, grp, name, n, qty from Parts where ";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const TextRows expected = run(db_->database(), select + scanned(c.where) + " order by id", c.parameters);
        if (c.rows) {
            EXPECT_EQ(expected.size(), *c.rows);
        }
        EXPECT_EQ(run(db_->database(), select + c.where + " order by id", c.parameters), expected);
        // The broken page is read only when the table is.
        if (c.indexed) {
            EXPECT_EQ(run(*damaged, select + c.where + " order by id", c.parameters), expected);
        } else {
            EXPECT_THROW(run(*damaged, select + c.where, c.parameters), Error);
        }
    }
}

TEST_F(LeadingKeyColumns, UpdatesAndDeletesFindTheirRowsThroughTheIndex)
{
    // The same statements change an intact copy by reading its table, and a copy with a broken
    // data page, which only look-ups can change without failing.
    TempFolder folder;
    const auto reference = Writer::open(folder.write("reference.mdb", readBytes(db_->path())));
    const auto damaged = Writer::open(folder.write("damaged.mdb", breakDataPage(*db_, lastGroupPage_)));
    struct Case {
        std::string head, where;
        std::vector<std::vector<Value>> bindings; // one run of the prepared statement each
        std::int64_t rows;                        // how many all the runs change
    };
    const Case cases[] = {
        {"update Parts set qty = qty + ?", "grp = ? and name = ?",
         {{num(1000), num(3), str("bolt")}, {num(1000), num(3), str("NUT")}, {num(5), num(4), str("W\u00e4sher")},
          {num(7), num(5), Value()}, {num(1), num(6), str("screw")}},
         80},
        {"update Parts set qty = -qty", "grp = ? and n = ?", {{num(8), num(1)}, {num(9), num(2)}}, 66},
        {"delete from Parts", "grp = ? and name = ? and n = ?", {{num(10), str("Bolt"), num(0)}, {num(10), str("bolt"), num(1)}}, 27},
        {"delete from Parts", "grp = ?", {{num(11)}, {str("12")}}, 200},
        {"delete from Parts", "grp = ? and name is null", {{num(13)}}, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        Statement indexed({nullptr, damaged.get()}, c.head + " where " + c.where);
        Statement scanning({nullptr, reference.get()}, c.head + " where " + scanned(c.where));
        std::int64_t changed = 0;
        for (const auto &binding : c.bindings) {
            for (std::size_t i = 0; i < binding.size(); ++i) {
                indexed.bind(i, binding[i]);
                scanning.bind(i, binding[i]);
            }
            const std::int64_t count = indexed.execute();
            EXPECT_EQ(count, scanning.execute());
            changed += count;
        }
        EXPECT_EQ(changed, c.rows);
    }
    // Every group but the broken page's, as each copy has it now.
    const std::string select = "select id, grp, name, n, qty from Parts where ";
    for (std::int64_t group = 0; group < 29; ++group) {
        SCOPED_TRACE(group);
        EXPECT_EQ(run(*damaged->database(), select + "grp = ? order by id", num(group)),
                  run(*reference->database(), select + scanned("grp = ?") + " order by id", num(group)));
    }
}

} // namespace
