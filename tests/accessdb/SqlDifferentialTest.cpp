// The same data in an Access file and in SQLite: queries on which both dialects agree must give
// the same rows.
#include "SqlTestDatabase.h"
#include "SqliteTextDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

namespace {

using sqltest::numberText;
using sqltest::TextRows;

// The script uses SQL that both engines accept. The Nulls in every column, and category 'x' with
// no cats row, exercise Null handling and the outer join.
const char *const script = R"(
create table items (id integer, name varchar(20), qty integer, price double, cat varchar(10));
create table cats (code varchar(10), label varchar(20));
insert into items values (1, 'apple', 5, 1.25, 'f');
insert into items values (2, 'banana', 12, 0.5, 'f');
insert into items values (3, 'carrot', null, 0.75, 'v');
insert into items values (4, 'dill', 1, 3.5, 'h');
insert into items values (5, null, 7, 2.25, null);
insert into items values (6, 'endive', 3, null, 'v');
insert into items values (7, 'fig', 9, 4.75, 'f');
insert into items values (8, 'garlic', 0, 1.5, 'x');
insert into cats values ('f', 'fruit');
insert into cats values ('v', 'vegetable');
insert into cats values ('h', 'herb');
)";

// Null becomes "Null", doubles go through numberText, integers print in decimal and text passes
// unchanged. A value of any other type becomes a marker string, so it shows up as a mismatch.
std::string accessText(const accessdb::Value &value)
{
    if (accessdb::isNull(value))
        return "Null";
    if (const auto *d = std::get_if<double>(&value))
        return numberText(*d);
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return std::to_string(*i);
    if (const auto *s = std::get_if<std::string>(&value))
        return *s;
    return "<unexpected type>";
}

// The query runs with a null writer, and the rows come back as text in the order returned. Queries
// therefore carry ORDER BY wherever their order would otherwise be open.
TextRows accessRows(const accessdb::Database &database, const std::string &sql)
{
    accessdb::Statement statement({&database, nullptr}, sql);
    auto rows = statement.query();
    TextRows out;
    while (rows->next()) {
        std::vector<std::string> row;
        for (const auto &value : rows->values())
            row.push_back(accessText(value));
        out.push_back(std::move(row));
    }
    return out;
}

// SQLite supplies the expected rows for each query. An empty expectation is flagged because
// agreeing on no rows proves little. An Access error becomes a failure tagged with the query, so
// the remaining queries still run.
TEST(SqlDifferentialTest, AgreesWithSqliteOnTheSameData)
{
    sqltest::ScriptDatabase access(script);
    sqltest::SqliteDatabase sqlite(script);
    struct Query {
        const char *access;
        const char *sqlite; ///< null: the same text
    };
    // The top-3 query is safe to compare: quantities 12, 9 and 7 (ids 2, 7 and 5) are distinct, so
    // ties and the Null quantity of id 3 cannot change which rows are picked.
    const Query queries[] = {
        {"select id, name from items where qty > 3 order by id", nullptr},
        {"select * from items order by price desc, id", nullptr},
        {"select cat, count(*), count(qty), sum(qty), min(price), max(price) from items group by cat order by cat", nullptr},
        {"select cat, avg(price) from items group by cat having count(*) > 1 order by cat", nullptr},
        {"select count(*), sum(price) from items where name is null or qty is null", nullptr},
        {"select id from items where price between 1 and 3.5 order by id", nullptr},
        {"select id from items where not (price between 1 and 3.5) order by id", nullptr},
        {"select i.id, c.label from items i inner join cats c on i.cat = c.code order by i.id", nullptr},
        {"select i.id, c.label from items i left join cats c on c.code = i.cat order by i.id", nullptr},
        {"select distinct cat from items order by cat", nullptr},
        {"select id from items where cat in ('v', 'h') order by id desc", nullptr},
        {"select id from items where cat not in ('v', 'h') order by id", nullptr},
        {"select id from items where id in (select id from items where qty >= 5) order by id", nullptr},
        {"select name from items i where exists (select 1 from cats c where c.code = i.cat) order by name", nullptr},
        {"select name from items i where not exists (select 1 from cats c where c.code = i.cat) order by id", nullptr},
        {"select id, qty * 2 + 1, price / 2, qty - id from items where qty is not null order by id", nullptr},
        {"select count(1) from (select * from items where price > 2) a", nullptr},
        {"select max(name), min(name) from items", nullptr},
        {"select top 3 id from items order by qty desc", "select id from items order by qty desc limit 3"},
        {"select c.label, (select count(*) from items i where i.cat = c.code) from cats c order by c.label", nullptr},
        {"select q.cat, q.n from (select cat, count(*) as n from items group by cat) q where q.n > 1", nullptr},
        {"select id from items, cats where items.cat = cats.code and cats.label = 'fruit' order by id", nullptr},
        {"select id from items where qty = 5 or price = 0.5 order by id", nullptr},
    };
    for (const Query &q : queries) {
        const TextRows expected = sqlite.rows(q.sqlite ? q.sqlite : q.access);
        EXPECT_FALSE(expected.empty()) << "every query should find rows: " << q.access;
        try {
            EXPECT_EQ(accessRows(access.database(), q.access), expected) << q.access;
        } catch (const accessdb::Error &error) {
            ADD_FAILURE() << q.access << ": " << error.what();
        }
    }
}

} // namespace
