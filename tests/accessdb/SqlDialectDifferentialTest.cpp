// The dialect's everyday forms against SQLite on the same generated data (Nulls, accented text,
// dates from 1700 on, times of day): where SQLite has an equivalent, both must give the same
// rows. Access's month-end rule is written out in SQLite's date modifiers.
#include "SqlTestDatabase.h"
#include "SqliteTextDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

using sqltest::numberText;
using sqltest::TextRows;

// The same statements in each dialect; Fixture runs each script into its own database.
struct Scripts {
    std::string access;
    std::string sqlite;
};

std::string dateText(std::mt19937 &random)
{
    // Days from 1700-01-01 to 2060-12-31; half of them with a time of day.
    const int year = std::uniform_int_distribution<int>(1700, 2060)(random);
    const int month = std::uniform_int_distribution<int>(1, 12)(random);
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 1900 is not a leap year (its February has 28 days) but 2000 is (29).
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // last gains a day only in February of a leap year. The next line takes it outright one draw
    // in three; the other draws choose uniformly and may also land on it.
    const int last = monthDays[month - 1] + (month == 2 && leap);
    // Month ends come often, so that the month-end rule is met.
    const int day = random() % 3 == 0 ? last : std::uniform_int_distribution<int>(1, last)(random);
    int seconds = 0;
    // A zero draw leaves midnight. Otherwise seconds 0–86399 become hh:mm:ss: 3725 gives 01:02:05.
    if (random() % 2)
        seconds = std::uniform_int_distribution<int>(0, 86399)(random);
    char text[32];
    // Zero-padded fields, with four-digit years, keep text order equal to time order, which
    // SQLite's text comparisons, min and max rely on.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// The same rows as an Access script and an SQLite script. Names are capitalised alike, so that
// Access's comparison without case and SQLite's NOCASE agree on them.
Scripts generatedData()
{
    Scripts s;
    s.access = "create table p (id long, name text(40), city text(20), born datetime, score double, qty long, flag bit);\n";
    s.sqlite = "create table p (id integer, name text, city text, born text, score real, qty integer, flag integer);\n";
    static const char *const names[] = {"Anna", "José", "Zoë", "Renée", "Jürgen", "Ståle", "Agnès", "Bjørn", "Noël",
                                        "Ñandú", "Łucja", "Mario", "Ines", "Chloé", "Dvořák"};
    static const char *const cities[] = {"Paris", "Zürich", "Bogotá", "Lyon", "Oslo"};
    // The fixed seed makes every run produce the same rows. uniform_int_distribution's results
    // depend on the standard library, but both scripts come from the same draws.
    std::mt19937 random(20240131);
    // maybe(n) is false about one time in n, and the field then becomes Null.
    const auto maybe = [&](int nullOneIn) { return random() % static_cast<unsigned>(nullOneIn) != 0; };
    for (int id = 1; id <= 300; ++id) {
        // Each field takes its draws in turn from the one generator, and both scripts are built
        // from the same strings.
        const std::string name = maybe(10) ? std::string("'") + names[random() % std::size(names)] + "'" : "null";
        const std::string city = maybe(8) ? std::string("'") + cities[random() % std::size(cities)] + "'" : "null";
        // An empty born stands for Null, so each dialect can write its own date literal below.
        const std::string born = maybe(10) ? dateText(random) : "";
        // Scores are whole numbers from −1000 to 2999 plus .25, which is exact in binary, so both
        // engines print them alike.
        const std::string score = maybe(7) ? std::to_string(static_cast<int>(random() % 4000) - 1000) + ".25" : "null";
        const std::string qty = maybe(9) ? std::to_string(random() % 121) : "null";
        const bool flag = random() % 2;
        const std::string common = "insert into p values (" + std::to_string(id) + ", " + name + ", " + city + ", ";
        // true/false on the Access side matches -1/0 in SQLite, the form accessText gives
        // booleans.
        s.access += common + (born.empty() ? "null" : "#" + born + "#") + ", " + score + ", " + qty + ", "
                  + (flag ? "true" : "false") + ");\n";
        s.sqlite += common + (born.empty() ? "null" : "'" + born + "'") + ", " + score + ", " + qty + ", "
                  + (flag ? "-1" : "0") + ");\n";
    }
    // Derived tables made by statements of each dialect: SELECT ... INTO and INSERT ... UNION.
    s.access += "select city, count(*) as n, sum(qty) as total, max(DateValue(born)) as latest into bycity from p group by city;\n"
                "create table names (x text(40));\n"
                "insert into names select name from p where qty > 90 union select city from p where qty < 10;\n";
    // date(born) drops the time as DateValue does, and the appended ' 00:00:00' matches the Access
    // side's DateTime text; max skips Null borns.
    s.sqlite += "create table bycity as select city, count(*) as n, sum(qty) as total, max(date(born)) || ' 00:00:00' as latest "
                "from p group by city;\n"
                "create table names (x text);\n"
                "insert into names select name from p where qty > 90 union select city from p where qty < 10;\n";
    return s;
}

std::string accessText(const accessdb::Value &value)
{
    // Brings Access values into the text the SQLite side prints, so rows compare as strings.
    if (const auto *d = std::get_if<double>(&value))
        return numberText(*d);
    if (const auto *b = std::get_if<bool>(&value))
        return *b ? "-1" : "0";
    if (const auto *t = std::get_if<accessdb::DateTime>(&value))
        return t->text();
    return sqltest::show(value);
}

struct Fixture {
    // Members are initialised in declaration order, so scripts must stay first: both databases are
    // built from it.
    Scripts scripts = generatedData();
    sqltest::ScriptDatabase access{scripts.access};
    sqltest::SqliteDatabase sqlite{scripts.sqlite};

    TextRows accessRows(const std::string &sql, std::vector<std::string> *columns = nullptr) const
    {
        // Column names are filled in only when a vector is passed.
        accessdb::Statement statement({&access.database(), nullptr}, sql);
        auto rows = statement.query();
        if (columns)
            *columns = rows->columnNames();
        TextRows out;
        while (rows->next()) {
            std::vector<std::string> row;
            for (const auto &value : rows->values())
                row.push_back(accessText(value));
            out.push_back(std::move(row));
        }
        return out;
    }

    void compare(const std::vector<std::pair<std::string, std::string>> &queries) const
    {
        for (const auto &[accessSql, sqliteSql] : queries) {
            const TextRows expected = sqlite.rows(sqliteSql);
            // Requiring at least 3 rows keeps a query that finds nothing from passing on empty
            // results.
            EXPECT_GE(expected.size(), 3u) << "every query should find rows: " << accessSql;
            try {
                // Errors are caught per query, so one failing statement does not stop the others;
                // only the first differing row of each query is reported.
                const TextRows found = accessRows(accessSql);
                EXPECT_EQ(found.size(), expected.size()) << accessSql;
                for (std::size_t i = 0; i < found.size() && i < expected.size(); ++i) {
                    if (found[i] != expected[i]) {
                        ADD_FAILURE() << accessSql << "\nrow " << i << ": " << testing::PrintToString(found[i])
                                      << "\nSQLite: " << testing::PrintToString(expected[i]);
                        break;
                    }
                }
            } catch (const accessdb::Error &error) {
                ADD_FAILURE() << accessSql << ": " << error.what();
            }
        }
    }
};

// SQLite's seconds since 1970 of a text date, divided by unit and rounded down.
std::string boundaries(const std::string &date, int unit)
{
    // s − ((s % u) + u) % u rounds down also before 1970, where s is negative and SQLite's % and /
    // follow the dividend's sign. For s = −90 and u = 60: −90 % 60 = −30, (−30 + 60) % 60 = 30,
    // and (−90 − 30) / 60 = −2. For s = 90 it gives 1. The difference of two such counts is the
    // number of boundaries DateDiff counts between two times.
    const std::string s = "cast(strftime('%s', " + date + ") as integer)";
    const std::string u = std::to_string(unit);
    return "((" + s + " - ((" + s + " % " + u + ") + " + u + ") % " + u + ") / " + u + ")";
}

// born's parts as SQLite integers; %w counts Sunday as 0.
const std::string year = "cast(strftime('%Y', born) as integer)";
const std::string month = "cast(strftime('%m', born) as integer)";
const std::string weekday0 = "cast(strftime('%w', born) as integer)";

// The last day of the month a count of months from born's, and Access's month arithmetic: the
// same day there, or that month's last day when it has fewer days.
std::string monthsLater(int months)
{
    // SQLite wants '+N months', and a negative count already carries its '-'.
    const std::string sign = months < 0 ? "" : "+";
    // SQLite moves an overflowing day into the next month, so min keeps the target month's last
    // day instead. For born 2023-01-31 and +1, date gives 2023-03-03, start of month +2 months −1
    // day gives 2023-02-28, and min keeps 2023-02-28. When the day fits, min keeps the same day.
    return "min(date(born, '" + sign + std::to_string(months) + " months'), date(born, 'start of month', '"
         + (months + 1 < 0 ? "" : "+") + std::to_string(months + 1) + " months', '-1 day')) || ' 00:00:00'";
}

TEST(SqlDialectDifferentialTest, DateFunctionsAgreeWithSqlite)
{
    // On the SQLite side, DateAdd's 'ww' 2 is 14 days, 'y' and 'w' add days, and 'q' 2 and 'yyyy'
    // 3 become 6 and 36 months in monthsLater. For DateDiff, 'd' and 'y' count days with the times
    // dropped. 'm', 'q' and 'yyyy' subtract month, quarter and year numbers, and 'w' divides the
    // days by 7. 'ww' measures between the Sundays on or before each date: 2000-01-01 is a
    // Saturday, so 6 days back.
    const Fixture f;
    // DatePart's 'ww' is (day of year − 1 + weekday of 1 January) / 7 + 1. When 1 January falls on
    // a Saturday (6), it is in week 1 and Sunday 2 January in week 2. Weekday(born, 2) starts on
    // Monday: (w + 6) % 7 + 1 gives Monday 1 and Sunday 7. TimeValue's time is set on 1899-12-30,
    // the date the SQLite side prefixes. The last query sorts by date and then id, so ties come
    // out in one order.
    f.compare({
        {"select id, Year(born), Month(born), Day(born), Hour(born), Minute(born), Second(born) from p order by id",
         "select id, " + year + ", " + month + ", cast(strftime('%d', born) as integer), cast(strftime('%H', born) as integer), "
         "cast(strftime('%M', born) as integer), cast(strftime('%S', born) as integer) from p order by id"},
        {"select id, DateAdd('d', 45, born), DateAdd('h', -30, born), DateAdd('s', 3601, born), DateAdd('ww', 2, born), "
         "DateAdd('n', 1441, born), DateAdd('y', -400, born), DateAdd('w', 3, born) from p order by id",
         "select id, datetime(born, '+45 days'), datetime(born, '-30 hours'), datetime(born, '+3601 seconds'), "
         "datetime(born, '+14 days'), datetime(born, '+1441 minutes'), datetime(born, '-400 days'), datetime(born, '+3 days') "
         "from p order by id"},
        {"select id, DateValue(DateAdd('m', 1, born)), DateValue(DateAdd('m', -13, born)), "
         "DateValue(DateAdd('yyyy', 3, born)), DateValue(DateAdd('q', 2, born)) from p order by id",
         "select id, " + monthsLater(1) + ", " + monthsLater(-13) + ", " + monthsLater(36) + ", " + monthsLater(6)
             + " from p order by id"},
        {"select id, DateDiff('d', born, #2000-01-01#), DateDiff('y', #1800-02-03#, born), DateDiff('m', born, #2024-06-15#), "
         "DateDiff('yyyy', born, #2024-06-15#), DateDiff('q', born, #2024-06-15#), DateDiff('w', born, #2000-01-01#), "
         "DateDiff('ww', born, #2000-01-01#) from p order by id",
         "select id, cast(julianday('2000-01-01') - julianday(date(born)) as integer), "
         "cast(julianday(date(born)) - julianday('1800-02-03') as integer), (2024 * 12 + 6) - (" + year + " * 12 + " + month
             + "), 2024 - " + year + ", (2024 * 4 + 1) - (" + year + " * 4 + (" + month + " - 1) / 3), "
             "cast(julianday('2000-01-01') - julianday(date(born)) as integer) / 7, "
             "cast(((julianday('2000-01-01') - 6) - (julianday(date(born)) - " + weekday0 + ")) as integer) / 7 "
             "from p order by id"},
        {"select id, DateDiff('h', born, #2000-01-01 12:00#), DateDiff('n', born, #2000-01-01 12:00#), "
         "DateDiff('s', born, #2000-01-01 12:00#) from p order by id",
         "select id, " + boundaries("'2000-01-01 12:00:00'", 3600) + " - " + boundaries("born", 3600) + ", "
             + boundaries("'2000-01-01 12:00:00'", 60) + " - " + boundaries("born", 60) + ", "
             + boundaries("'2000-01-01 12:00:00'", 1) + " - " + boundaries("born", 1) + " from p order by id"},
        {"select id, DatePart('y', born), DatePart('w', born), DatePart('q', born), DatePart('ww', born), Weekday(born), "
         "Weekday(born, 2), DatePart('yyyy', born) from p order by id",
         "select id, cast(strftime('%j', born) as integer), " + weekday0 + " + 1, (" + month + " - 1) / 3 + 1, "
             "(cast(strftime('%j', born) as integer) - 1 + cast(strftime('%w', date(born, 'start of year')) as integer)) / 7 + 1, "
             + weekday0 + " + 1, (" + weekday0 + " + 6) % 7 + 1, " + year + " from p order by id"},
        {"select id, DateValue(born), TimeValue(born) from p where DateValue(born) < #1900-01-01# "
         "and DateValue(born) >= #1850-06-01# order by DateValue(born), id",
         "select id, date(born) || ' 00:00:00', '1899-12-30 ' || time(born) from p where date(born) < '1900-01-01' "
         "and date(born) >= '1850-06-01' order by date(born), id"},
    });
}

TEST(SqlDialectDifferentialTest, TextFunctionsAndOperatorsAgreeWithSqlite)
{
    // StrComp compares lower-cased text and gives -1, 0 or 1, or Null when either side is Null.
    // Str puts a space before the number because qty is never negative. & treats Null as empty
    // text while + keeps it, which is why only the first column is coalesced. Choose's index 1 +
    // qty mod 3 picks a, b or c for the remainders 0, 1 and 2.
    const Fixture f;
    f.compare({
        {"select id, Len(name), UCase(Left(city, 1)) & LCase(Mid(city, 2, 3)), Left(name, 3), Right(city, 2), "
         "StrComp(name, city), Str(qty), Asc(city), Chr(65 + id mod 26), AscW(name) from p order by id",
         "select id, length(name), upper(substr(city, 1, 1)) || lower(substr(city, 2, 3)), substr(name, 1, 3), "
         "substr(city, -2), case when name is null or city is null then null when lower(name) < lower(city) then -1 "
         "when lower(name) > lower(city) then 1 else 0 end, case when qty is null then null else ' ' || qty end, "
         "unicode(city), char(65 + id % 26), unicode(name) from p order by id"},
        {"select id, name & '/' & city, name + '/' + city, Nz(name, '?'), IIf(flag, 'yes', 'no'), flag, flag + 1, "
         "Switch(qty < 10, 'low', qty < 50, 'mid', True, 'high'), Choose(1 + qty mod 3, 'a', 'b', 'c') from p order by id",
         "select id, coalesce(name, '') || '/' || coalesce(city, ''), name || '/' || city, coalesce(name, '?'), "
         "case when flag then 'yes' else 'no' end, flag, flag + 1, "
         "case when qty < 10 then 'low' when qty < 50 then 'mid' else 'high' end, "
         "case qty % 3 when 0 then 'a' when 1 then 'b' when 2 then 'c' end from p order by id"},
        {"select id, name from p where name = 'ANNA' or city like 'ZÜR*' or name like 'j*' order by id",
         "select id, name from p where name = 'ANNA' collate nocase or city like 'Zür%' or name like 'j%' order by id"},
        {"select id, score * 2, qty - score, qty \\ 7, qty mod 7 from p where flag = True and score > 0 order by id",
         "select id, score * 2, qty - score, qty / 7, qty % 7 from p where flag = -1 and score > 0 order by id"},
    });
}

TEST(SqlDialectDifferentialTest, UnionsSelectIntoAndCrosstabsAgreeWithSqlite)
{
    // On SQLite, collate nocase in ORDER BY sorts without case, as the Access side does.
    const Fixture f;
    // The first crosstab's columns are the Null key and the remainders 0, 1 and 2, and nullif
    // turns a zero count into Null. The second crosstab has a column for the Null city and then
    // one for each city in sorted order.
    f.compare({
        {"select name as x from p where qty > 60 union select city from p where qty < 20 order by x",
         "select name as x from p where qty > 60 union select city from p where qty < 20 order by x collate nocase"},
        {"select id, name from p where qty < 5 union all select id, city from p where qty > 115 order by 1 desc, 2",
         "select id, name from p where qty < 5 union all select id, city from p where qty > 115 order by 1 desc, 2 collate nocase"},
        {"select q.x, count(*) from (select name as x from p union all select city from p) as q group by q.x order by q.x",
         "select q.x, count(*) from (select name as x from p union all select city from p) as q group by q.x "
         "order by q.x collate nocase"},
        {"select id from p where city in (select city from p where qty > 100 union select 'Oslo' from p) order by id",
         "select id from p where city in (select city from p where qty > 100 union select 'Oslo' from p) order by id"},
        {"select * from bycity order by city", "select * from bycity order by city collate nocase"},
        {"select x from names order by x", "select x from names order by x collate nocase"},
        {"transform count(*) select city from p group by city pivot qty mod 3",
         "select city, nullif(sum(qty is null), 0), nullif(sum(qty % 3 = 0), 0), nullif(sum(qty % 3 = 1), 0), "
         "nullif(sum(qty % 3 = 2), 0) from p group by city order by city collate nocase"},
        {"transform avg(score) select qty mod 2 as odd from p group by qty mod 2 pivot city",
         "select qty % 2 as odd, avg(case when city is null then score end), avg(case when city = 'Bogotá' then score end), "
         "avg(case when city = 'Lyon' then score end), avg(case when city = 'Oslo' then score end), "
         "avg(case when city = 'Paris' then score end), avg(case when city = 'Zürich' then score end) "
         "from p group by qty % 2 order by 1"},
    });
    std::vector<std::string> columns;
    // The Null pivot value becomes a column named "<>", ahead of the cities in sorted order.
    f.accessRows("transform avg(score) select qty mod 2 as odd from p group by qty mod 2 pivot city", &columns);
    EXPECT_EQ(columns, (std::vector<std::string>{"odd", "<>", "Bogotá", "Lyon", "Oslo", "Paris", "Zürich"}));
}

} // namespace
