// SELECT over tables: joins, grouping, ordering, limits, derived tables and subqueries.
#include "FixturePaths.h"
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

namespace {

using sqltest::ScriptDatabase;
using sqltest::TextRows;

// Customer 3, Cid, has no city and no orders, and order 4 names customer 9, who is not in
// Customers; these rows give the outer joins, IS NULL and NOT EXISTS cases their unmatched sides.
// Order ids are counters, 1 to 4 in insert order.
const char *const script = R"(
create table Customers (id long primary key, name varchar(30), city varchar(30));
create table Orders (id counter primary key, customer long, amount currency, placed datetime);
insert into Customers values (1, 'Ann', 'Oslo');
insert into Customers values (2, 'Bob', 'Rome');
insert into Customers values (3, 'Cid', null);
insert into Orders (customer, amount, placed) values (1, 10.5, #2024-01-05#);
insert into Orders (customer, amount, placed) values (1, 20, #2024-02-10#);
insert into Orders (customer, amount, placed) values (2, 7.25, #2024-02-11#);
insert into Orders (customer, amount, placed) values (9, 1, #2024-03-01#);
)";

// The database is built on the first call and shared by every test in this file, all of which only
// read from it.
const ScriptDatabase &shop()
{
    static ScriptDatabase db(script);
    return db;
}

TEST(SqlQueryTest, QueriesGiveTheRowsAccessGives)
{
    struct Case {
        const char *sql;
        TextRows rows;
    };
    // Worked results: TOP 50 PERCENT of 3 rows keeps 2, so 1.5 rows become 2. TOP 2 ordered by
    // customer then id has no tie to keep and gives exactly 2. AVG of ids 1, 2 and 3 is 2. On no
    // rows, COUNT(*) gives 0 and SUM gives Null. LAST(city) is Cid's null city.
    const Case cases[] = {
        {"select name from Customers where city is null", {{"Cid"}}},
        {"select top 2 name from Customers order by name desc", {{"Cid"}, {"Bob"}}},
        {"select top 50 percent id from Customers order by id", {{"1"}, {"2"}}},
        // TOP keeps rows that tie with the last one, as Access does.
        {"select top 1 customer from Orders order by customer", {{"1"}, {"1"}}},
        {"select top 2 id from Orders order by customer, id", {{"1"}, {"2"}}},
        {"select distinct customer from Orders order by customer", {{"1"}, {"2"}, {"9"}}},
        {"select c.name, o.amount from Customers c inner join Orders o on o.customer = c.id order by o.id",
         {{"Ann", "10.5000"}, {"Ann", "20.0000"}, {"Bob", "7.2500"}}},
        {"select c.name, o.id from Customers c left join Orders o on o.customer = c.id order by c.id, o.id",
         {{"Ann", "1"}, {"Ann", "2"}, {"Bob", "3"}, {"Cid", "Null"}}},
        {"select c.name, o.id from Customers c right join Orders o on o.customer = c.id order by o.id",
         {{"Ann", "1"}, {"Ann", "2"}, {"Bob", "3"}, {"Null", "4"}}},
        {"select customer, count(*) as n, sum(amount) as total from Orders group by customer having count(*) > 1",
         {{"1", "2", "30.5"}}},
        {"select count(*), count(city), min(name), max(name), first(city), last(city) from Customers",
         {{"3", "2", "Ann", "Cid", "Oslo", "Null"}}},
        {"select count(*), sum(amount) from Orders where 1 = 0", {{"0", "Null"}}},
        {"select avg(id) from Customers", {{"2"}}},
        {"select count(1) from (select * from Orders) a", {{"4"}}},
        {"select q.n from (select name as n from Customers where id > 1) as q order by q.n", {{"Bob"}, {"Cid"}}},
        {"select name from Customers where id in (select customer from Orders) order by id", {{"Ann"}, {"Bob"}}},
        {"select name from Customers c where not exists (select * from Orders o where o.customer = c.id)", {{"Cid"}}},
        {"select name, (select count(*) from Orders o where o.customer = c.id) from Customers c order by 2 desc, 1",
         {{"Ann", "2"}, {"Bob", "1"}, {"Cid", "0"}}},
        {"select id from Orders where placed between #2/1/2024# and #2/28/2024# order by placed desc", {{"3"}, {"2"}}},
        {"select Customers.*, 1 from Customers where id = 2", {{"2", "Bob", "Rome", "1"}}},
        {"select * from Customers where 1=0", {}},
        {"select n from (select name as n, id from Customers) order by id desc", {{"Cid"}, {"Bob"}, {"Ann"}}},
    };
    for (const Case &c : cases) {
        try {
            // A failing case is recorded with its statement and the loop goes on, so one run
            // reports every case that breaks.
            EXPECT_EQ(shop().query(c.sql), c.rows) << c.sql;
        } catch (const accessdb::Error &error) {
            ADD_FAILURE() << c.sql << ": " << error.what();
        }
    }
}

TEST(SqlQueryTest, ResultColumnsAreNamedLikeAccessNamesThem)
{
    accessdb::Statement statement({&shop().database(), nullptr}, "select name, id as key, id + 1, count(*) from Customers group by name, id");
    auto rows = statement.query();
    // A column keeps its own name or its alias; each unnamed expression gets Expr followed by a
    // number counting up from 1000 in select-list order.
    EXPECT_EQ(rows->columnNames(), (std::vector<std::string>{"name", "key", "Expr1000", "Expr1001"}));
}

TEST(SqlQueryTest, NamesThatDoNotResolveAreErrorsNamingThem)
{
    struct Failure {
        const char *sql;
        const char *message;
    };
    // Messages are compared whole, so the wording of each is fixed: the ambiguous one names both
    // aliases, and the ORDER BY one names the position asked for.
    const Failure failures[] = {
        {"select * from Nowhere", "unknown table Nowhere"},
        {"select colour from Customers", "unknown column colour"},
        {"select x.name from Customers c", "unknown column x.name"},
        {"select id from Customers c, Orders o", "ambiguous column name id (in c and o)"},
        {"select z.* from Customers", "unknown table z in z.*"},
        {"select name from Customers order by 3", "ORDER BY position 3 is not in the select list"},
    };
    for (const Failure &f : failures) {
        try {
            shop().query(f.sql);
            // This line is reached only when the statement ran without throwing.
            ADD_FAILURE() << f.sql << " did not fail";
        } catch (const accessdb::Error &error) {
            EXPECT_EQ(std::string(error.what()), f.message) << f.sql;
        }
    }
}

TEST(SqlQueryTest, APreparedQueryRunsAgainWithNewParameters)
{
    accessdb::Statement statement({&shop().database(), nullptr},
                                  "select name from Customers where id = :id or name = :name");
    ASSERT_EQ(statement.parameterCount(), 2u);
    struct Run {
        const char *id;
        const char *name;
        TextRows rows;
    };
    // The third run finds Cid through the name alone, with the lower-case cid matching; the last
    // run matches neither condition and gives no rows.
    const Run runs[] = {{"1", "", {{"Ann"}}}, {"2", "", {{"Bob"}}}, {"", "cid", {{"Cid"}}}, {"7", "x", {}}};
    for (const Run &r : runs) {
        statement.bindText("id", r.id);
        // NAME in capitals binds the :name parameter, so parameter names are matched without
        // regard to case.
        statement.bindText("NAME", r.name);
        auto rows = statement.query();
        EXPECT_EQ(sqltest::textRows(*rows), r.rows) << r.id << " " << r.name;
    }
}

TEST(SqlQueryTest, SelectStarReadsEveryTableOfTheAccessMadeFilesAsTheCursorDoes)
{
    ACCESSDB_REQUIRE_FIXTURES();
    for (const auto &file : fixtures::all()) {
        const auto database = accessdb::Database::open(file);
        for (const std::string &table : database->tableNames()) {
            accessdb::Cursor cursor = database->cursor(table);
            TextRows expected;
            // The cursor's rows, shown through the same formatter, are the expected answer for
            // both the plain SELECT * and the count over it as a derived table.
            while (cursor.next()) {
                std::vector<std::string> row;
                for (const auto &value : cursor.values())
                    row.push_back(sqltest::show(value));
                expected.push_back(std::move(row));
            }
            // The brackets let table names with spaces or reserved words stand in the FROM clause.
            std::string quoted = "[" + table + "]";
            try {
                accessdb::Statement statement({database.get(), nullptr}, "select * from " + quoted);
                auto rows = statement.query();
                EXPECT_EQ(sqltest::textRows(*rows), expected) << file << " " << table;
                accessdb::Statement count({database.get(), nullptr}, "select count(*) from (select * from " + quoted + ") q");
                auto counted = count.query();
                ASSERT_TRUE(counted->next());
                // The count is compared as text with the number of rows the cursor gave.
                EXPECT_EQ(sqltest::show(counted->values()[0]), std::to_string(expected.size())) << file << " " << table;
            } catch (const accessdb::Error &error) {
                // An error on one table is recorded, and the loops go on to the remaining tables
                // and files.
                ADD_FAILURE() << file << " " << table << ": " << error.what();
            }
        }
    }
}

} // namespace
