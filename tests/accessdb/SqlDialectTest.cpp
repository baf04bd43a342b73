// The everyday forms of Access SQL checked against values worked out by hand: month-end date
// arithmetic, every interval code, the character functions, Switch and Choose, date literals,
// UNION, SELECT ... INTO and crosstabs.
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

namespace {

using namespace accessdb;
using sqltest::TextRows;

struct Check {
    const char *expression;
    const char *expected; ///< as sqltest::show prints the value
};

// Runs each check as "select <expression>" through ScriptDatabase::value and compares the printed
// text. An accessdb Error thrown by one check is turned into a failure tagged with that
// expression, so the remaining checks in the list still run.
void expectValues(const sqltest::ScriptDatabase &db, const std::vector<Check> &checks)
{
    for (const Check &c : checks) {
        try {
            EXPECT_EQ(db.value(std::string("select ") + c.expression), c.expected) << c.expression;
        } catch (const Error &error) {
            ADD_FAILURE() << c.expression << ": " << error.what();
        }
    }
}

// A one-column table with no rows gives ScriptDatabase a schema, which is all the tests need when
// they only evaluate constant expressions.
const char *const emptyTable = "create table t (id long)";

// Adding a month to January 31 lands on the last day of February: 29 in 2024, 28 in 2023. From
// 2024-02-29, one year ahead gives 2025-02-28, but four years back keeps the 29th because 2020 is
// a leap year. Cases around and before 1899-12-30 show that the clock time survives crossing that
// day. 'w' and 'y' add plain days: 3 from January 31 gives February 3. Fractional counts round
// half to even, so 1.5 and 2.5 both add 2. Interval codes ignore case, and Null in any argument
// gives Null.
TEST(SqlDialectTest, DateAddKeepsTheDayOrTakesTheMonthsLastOne)
{
    sqltest::ScriptDatabase db(emptyTable);
    expectValues(db, {
        {"DateAdd('m', 1, #2024-01-31#)", "2024-02-29 00:00:00"},
        {"DateAdd('m', 1, #2023-01-31#)", "2023-02-28 00:00:00"},
        {"DateAdd('m', -1, #2024-03-31 10:30#)", "2024-02-29 10:30:00"},
        {"DateAdd('q', 1, #2024-11-30#)", "2025-02-28 00:00:00"},
        {"DateAdd('yyyy', 1, #2024-02-29#)", "2025-02-28 00:00:00"},
        {"DateAdd('yyyy', -4, #2024-02-29#)", "2020-02-29 00:00:00"},
        {"DateAdd('m', 13, #1899-12-31 06:00#)", "1901-01-31 06:00:00"},
        {"DateAdd('m', -1, #1800-03-31 18:00#)", "1800-02-28 18:00:00"},
        {"DateAdd('d', 1, #1899-12-29 06:00#)", "1899-12-30 06:00:00"},
        {"DateAdd('y', -2, #1899-12-30 06:00#)", "1899-12-28 06:00:00"},
        {"DateAdd('w', 3, #2024-01-31#)", "2024-02-03 00:00:00"},
        {"DateAdd('ww', -1, #2024-01-03#)", "2023-12-27 00:00:00"},
        {"DateAdd('h', 20, #1899-12-29 06:00#)", "1899-12-30 02:00:00"},
        {"DateAdd('n', -90, #1899-12-30 00:30#)", "1899-12-29 23:00:00"},
        {"DateAdd('s', 86399, #1750-06-01#)", "1750-06-01 23:59:59"},
        {"DateAdd('d', 1.5, #2024-01-01#)", "2024-01-03 00:00:00"}, // rounded half to even: 2
        {"DateAdd('D', 2.5, #2024-01-01#)", "2024-01-03 00:00:00"},
        {"DateAdd('m', 1, Null)", "Null"},
        {"DateAdd('m', Null, #2024-01-01#)", "Null"},
        {"DateAdd('m', 1, '31-Jan-95')", "1995-02-28 00:00:00"},
    });
}

// DateDiff counts boundaries crossed, not time elapsed: one day from December 31 counts as a year,
// and January 31 to February 1 as a month (-1 when reversed). 'w' counts whole seven-day spans: 13
// days give 1 and 14 give 2. 'ww' counts week starts crossed, Sunday by default. Saturday to
// Sunday gives 1, Sunday 7 to Saturday 13 gives 0, and with Monday as the first day, January 7 to
// 8 crosses one. For DatePart, week rule 2 puts Friday 2021-01-01 in week 53 of 2020, and rule 3
// starts week 1 at the first full week.
TEST(SqlDialectTest, DateDiffAndDatePartCountEveryInterval)
{
    sqltest::ScriptDatabase db(emptyTable);
    expectValues(db, {
        {"DateDiff('yyyy', #2023-12-31#, #2024-01-01#)", "1"},
        {"DateDiff('q', #2024-03-31#, #2024-04-01#)", "1"},
        {"DateDiff('m', #2024-01-31#, #2024-02-01#)", "1"},
        {"DateDiff('m', #2024-02-01#, #2024-01-31#)", "-1"},
        {"DateDiff('y', #2024-01-01 23:00#, #2024-01-02 01:00#)", "1"},
        {"DateDiff('d', #1899-12-29 18:00#, #1899-12-30 06:00#)", "1"},
        {"DateDiff('w', #2024-01-01#, #2024-01-14#)", "1"},
        {"DateDiff('w', #2024-01-01#, #2024-01-15#)", "2"},
        {"DateDiff('ww', #2024-01-06#, #2024-01-07#)", "1"},   // Saturday to Sunday
        {"DateDiff('ww', #2024-01-07#, #2024-01-13#)", "0"},
        {"DateDiff('ww', #2024-01-07#, #2024-01-08#, 2)", "1"}, // weeks starting Monday
        {"DateDiff('h', #2024-01-01 10:59#, #2024-01-01 11:00#)", "1"},
        {"DateDiff('n', #1899-12-29 23:59#, #1899-12-30 00:01#)", "2"},
        {"DateDiff('s', #2024-01-01#, #2024-01-02#)", "86400"},
        {"DateDiff('d', Null, #2024-01-01#)", "Null"},
        {"DatePart('yyyy', #1755-11-01 13:14:15#)", "1755"},
        {"DatePart('q', #1755-11-01#)", "4"},
        {"DatePart('m', #1755-11-01#)", "11"},
        {"DatePart('y', #2024-12-31#)", "366"},
        {"DatePart('d', #1755-11-01#)", "1"},
        {"DatePart('w', #2024-01-31#)", "4"},                   // a Wednesday
        {"DatePart('w', #2024-01-31#, 2)", "3"},
        {"DatePart('ww', #2024-01-06#)", "1"},
        {"DatePart('ww', #2024-01-07#)", "2"},
        {"DatePart('ww', #2021-01-01#, 2, 2)", "53"},           // Friday: the week belongs to 2020
        {"DatePart('ww', #2021-01-04#, 2, 2)", "1"},
        {"DatePart('ww', #2022-01-02#, 1, 3)", "1"},            // the first full week starts Sunday 2nd
        {"DatePart('ww', #2022-01-01#, 1, 3)", "52"},
        {"DatePart('h', #1899-12-29 06:07:08#)", "6"},
        {"DatePart('n', #1899-12-29 06:07:08#)", "7"},
        {"DatePart('s', #1899-12-29 06:07:08#)", "8"},
        {"Weekday(#2024-01-31#)", "4"},
        {"Weekday(#2024-01-31#, 2)", "3"},
        {"Weekday(#1700-01-01#)", "6"},                         // a Friday
    });
}

// DateValue drops the time part and TimeValue drops the date part. The kept time is shown on
// 1899-12-30, the same day that a bare time literal gets. In WeekdayName the third argument picks
// the first day of the week, so with Monday first, day 1 is Mon and day 7 is Sunday.
TEST(SqlDialectTest, DateValueTimeValueAndNames)
{
    sqltest::ScriptDatabase db(emptyTable);
    expectValues(db, {
        {"DateValue('2024-03-31 13:05')", "2024-03-31 00:00:00"},
        {"DateValue(#1850-06-01 18:00#)", "1850-06-01 00:00:00"},
        {"TimeValue('1:05 PM')", "1899-12-30 13:05:00"},
        {"TimeValue(#1850-06-01 18:00#)", "1899-12-30 18:00:00"},
        {"MonthName(2)", "February"},
        {"MonthName(12, True)", "Dec"},
        {"WeekdayName(1)", "Sunday"},
        {"WeekdayName(1, True, 2)", "Mon"},
        {"WeekdayName(7, False, 2)", "Sunday"},
        {"MonthName(Null)", "Null"},
    });
    // An out-of-range month, an unknown interval code and an 8000-year addition all throw instead
    // of yielding Null.
    EXPECT_THROW(db.value("select MonthName(13)"), Error);
    EXPECT_THROW(db.value("select DateAdd('x', 1, #2024-01-01#)"), Error);
    EXPECT_THROW(db.value("select DateAdd('yyyy', 8000, #2024-01-01#)"), Error);
}

// Month/day/year, ISO, day-month-name and month-name forms all give the same day, and PM adds
// twelve hours (10:15 PM becomes 22:15). Two-digit years split between centuries: 24 reads as
// 2024, 45 as 1945. Years before 1900 are accepted.
TEST(SqlDialectTest, DateLiteralsInEveryForm)
{
    sqltest::ScriptDatabase db(emptyTable);
    expectValues(db, {
        {"#1/31/2024#", "2024-01-31 00:00:00"},
        {"#2024-01-31 10:00#", "2024-01-31 10:00:00"},
        {"#2024/01/31#", "2024-01-31 00:00:00"},
        {"#31-Jan-2024#", "2024-01-31 00:00:00"},
        {"#January 31, 2024#", "2024-01-31 00:00:00"},
        {"#Jan 31 2024 10:15 PM#", "2024-01-31 22:15:00"},
        {"#1/31/2024 10:00:05 AM#", "2024-01-31 10:00:05"},
        {"#2024-01-31T10:00:00#", "2024-01-31 10:00:00"},
        {"#10:00#", "1899-12-30 10:00:00"},
        {"#1/31/24#", "2024-01-31 00:00:00"},
        {"#1/31/45#", "1945-01-31 00:00:00"},
        {"#1700-02-28#", "1700-02-28 00:00:00"},
    });
    // February 30 does not exist, so the literal is refused rather than rolled into March.
    EXPECT_THROW(db.value("select #2/30/2024#"), Error);
}

TEST(SqlDialectTest, CharacterFunctions)
{
    sqltest::ScriptDatabase db(emptyTable);
    expectValues(db, {
        {"Str(42)", " 42"},
        {"Str(-42)", "-42"},
        {"Str(0.5)", " .5"},
        {"Str(-0.25)", "-.25"},
        {"Str(Null)", "Null"},
        {"Chr(65)", "A"},
        {"Chr(128)", "€"},
        {"Chr(233)", "é"},
        {"ChrW(8364)", "€"},
        {"ChrW(-1)", "\xEF\xBF\xBF"},
        {"Asc('Abc')", "65"},
        {"Asc('€uro')", "128"},
        {"Asc('Ω')", "63"},
        {"AscW('Ω')", "937"},
        {"AscW('😀')", "-10179"},
        {"asc('a') + ASC('b')", "195"},
        {"String(3, 'xy')", "xxx"},
        {"String(2, 321)", "AA"},
        {"String(0, 'x')", ""},
        {"StrComp('abc', 'ABC')", "0"},
        {"StrComp('abc', 'ABC', 0)", "1"},
        {"StrComp('a', 'b')", "-1"},
        {"StrComp('a', Null)", "Null"},
        {"StrReverse('añob')", "boña"},
        {"UCase('straße ǆ ωμέγα ąę')", "STRAßE Ǆ ΩΜΈΓΑ ĄĘ"},
        {"LCase('ÀÉÎ ΣΩ ДЖ Ǆ')", "àéî σω дж ǆ"},
        {"Len('ωμέγα')", "5"},
        {"'Émile' = 'éMILE'", "true"},
        {"'abc' < 'ABD'", "true"},
    });
    // Asc of an empty string, Chr past 255 and ChrW of a lone surrogate code unit (55296) are
    // errors. StrReverse throws on Null, unlike the functions above that pass Null through.
    EXPECT_THROW(db.value("select Asc('')"), Error);
    EXPECT_THROW(db.value("select Chr(256)"), Error);
    EXPECT_THROW(db.value("select ChrW(55296)"), Error);
    EXPECT_THROW(db.value("select StrReverse(Null)"), Error);
}

// Switch returns the value paired with the first true condition. A Null condition does not count
// as true, and when no condition holds the result is Null. Evaluation stops at the first match, so
// 1 / 0 is never reached. Choose truncates its index (2.4 picks the second item), and an index out
// of range, 0 or Null gives Null. '&' treats Null as empty text unless both sides are Null,
// whereas '+' propagates Null. True counts as -1, so True + 0 and False - 1 both give -1.
TEST(SqlDialectTest, SwitchChooseAndAccessOperators)
{
    sqltest::ScriptDatabase db(emptyTable);
    expectValues(db, {
        {"Switch(1 > 2, 'a', 2 > 1, 'b')", "b"},
        {"Switch(False, 'a', Null, 'b')", "Null"},
        {"Switch(True, 'a', 1 / 0 = 1, 'b')", "a"}, // later pairs are not evaluated
        {"Choose(2, 'a', 'b', 'c')", "b"},
        {"Choose(2.4, 'a', 'b', 'c')", "b"},
        {"Choose(4, 'a', 'b', 'c')", "Null"},
        {"Choose(0, 'a')", "Null"},
        {"Choose(Null, 'a')", "Null"},
        {"'a' & Null & 1", "a1"},
        {"Null & Null", "Null"},
        {"'a' + Null", "Null"},
        {"True + 0", "-1"},
        {"False - 1", "-1"},
        {"Null = Null", "Null"},
    });
    // An odd argument count for Switch is refused while the statement is built with a null writer,
    // before any query runs.
    EXPECT_THROW(Statement({&db.database(), nullptr}, "select Switch(True)"), Error);
}

// Row 3 spells 'north' in lowercase, and the Nulls in region, product and amount supply a Null row
// heading, a Null pivot value and an empty sum.
const char *const sales = R"(
create table sales (id long, region text(20), product text(20), quarter long, amount currency, sold datetime);
insert into sales values (1, 'North', 'Apple', 1, 10, #2024-01-15#);
insert into sales values (2, 'North', 'Apple', 2, 20.5, #2024-04-15#);
insert into sales values (3, 'north', 'Pear', 1, 5, #2024-02-01#);
insert into sales values (4, 'South', 'Apple', 3, 7.25, #2024-07-01#);
insert into sales values (5, 'South', null, 1, 1, #2024-01-02#);
insert into sales values (6, null, 'Pear', 4, 2, #2024-10-10#);
insert into sales values (7, 'South', 'Pear', 1, null, #2024-03-03#);
)";

// Headings come out sorted, and a Null product becomes the "<>" column placed first. North Apple
// is 10 + 20.5 = 30.5. South Pear's only row has a Null amount, so its cell is Null. The
// Null-region row sums row 6 alone, giving 2.
TEST(SqlDialectTest, CrosstabHasAColumnPerPivotValue)
{
    sqltest::ScriptDatabase db(sales);
    accessdb::Statement crosstab({&db.database(), nullptr},
                                 "TRANSFORM Sum(amount) SELECT region FROM sales GROUP BY region PIVOT product");
    auto rows = crosstab.query();
    EXPECT_EQ(rows->columnNames(), (std::vector<std::string>{"region", "<>", "Apple", "Pear"}));
    EXPECT_EQ(sqltest::textRows(*rows), (TextRows{
        {"Null", "Null", "Null", "2.0000"},
        {"North", "Null", "30.5", "5.0000"}, // "north" is the same heading: text is compared without case
        {"South", "1.0000", "7.2500", "Null"},
    }));

    // The IN list fixes the pivot columns and their order: Q9 matches no row and stays all Null,
    // while quarters 3 and 4 are left out. North has quarter 1 in rows 1 and 3 and quarter 2 in
    // row 2, giving 2 and 1.
    accessdb::Statement fixed({&db.database(), nullptr},
                              "transform count(*) as n select region from sales "
                              "where region is not null group by region pivot 'Q' & quarter in ('Q1', 'Q2', 'Q9')");
    rows = fixed.query();
    EXPECT_EQ(rows->columnNames(), (std::vector<std::string>{"region", "Q1", "Q2", "Q9"}));
    EXPECT_EQ(sqltest::textRows(*rows), (TextRows{{"North", "2", "1", "Null"}, {"South", "2", "Null", "Null"}}));

    // The text parameter compares against datetimes, keeping rows 1, 3 and 5; row 7 on March 3
    // falls outside. Month headings sort as text, so Feb comes before Jan. DESC puts the Null
    // product last.
    accessdb::Statement byMonth({&db.database(), nullptr},
                                "TRANSFORM Max(id) SELECT product FROM sales WHERE sold < :before GROUP BY product "
                                "ORDER BY product DESC PIVOT Format(sold, 'mmm')");
    byMonth.bindText("before", "2024-03-01");
    rows = byMonth.query();
    EXPECT_EQ(rows->columnNames(), (std::vector<std::string>{"product", "Feb", "Jan"}));
    EXPECT_EQ(sqltest::textRows(*rows), (TextRows{{"Pear", "3", "Null"}, {"Apple", "Null", "1"}, {"Null", "Null", "5"}}));

    // Each statement is refused at construction: one has no GROUP BY, one has a pivot value that
    // is not an aggregate, one uses TOP, one has an IN list naming a column, and one has an extra
    // aggregate in the SELECT list.
    for (const char *refused : {"transform sum(amount) select region from sales pivot product",
                                "transform amount select region from sales group by region pivot product",
                                "transform sum(amount) select top 1 region from sales group by region pivot product",
                                "transform sum(amount) select region from sales group by region pivot product in (region)",
                                "transform count(*) select region, sum(amount) from sales group by region pivot product"}) {
        EXPECT_THROW(accessdb::Statement({&db.database(), nullptr}, refused), Error) << refused;
    }
}

// ORDER BY after a union sorts the combined result, either by position or by the first SELECT's
// alias. UNION ALL keeps duplicates. UNION removes them, and the Null sorts first.
TEST(SqlDialectTest, UnionOrdersTheWholeByPositionOrName)
{
    sqltest::ScriptDatabase db(sales);
    EXPECT_EQ(db.query("select region as r, id from sales where id < 3 union all select product, id from sales where id > 5 "
                       "order by 2 desc"),
              (TextRows{{"Pear", "7"}, {"Pear", "6"}, {"North", "2"}, {"North", "1"}}));
    EXPECT_EQ(db.query("select region as place from sales union select product from sales order by place"),
              (TextRows{{"Null"}, {"Apple"}, {"North"}, {"Pear"}, {"South"}}));
    // Each name occurs three times across both columns once 'north' groups with 'North'. The tie
    // on count falls back to column 1 ascending.
    EXPECT_EQ(db.query("select q.x, count(*) from (select region as x from sales union all select product from sales) as q "
                       "where q.x is not null group by q.x order by 2 desc, 1"),
              (TextRows{{"Apple", "3"}, {"North", "3"}, {"Pear", "3"}, {"South", "3"}}));
    // Region in North, 'north' or South matches rows 1 to 5 and 7, which makes 6; row 6 has a Null
    // region.
    EXPECT_EQ(db.value("select count(*) from sales where region in (select 'South' from sales union select 'North' from sales)"), "6");
    // Unions with unequal column counts and an ORDER BY naming no column are both errors.
    EXPECT_THROW(db.query("select id from sales union select id, region from sales"), Error);
    EXPECT_THROW(db.query("select id from sales union select id from sales order by nothing"), Error);
}

TEST(SqlDialectTest, UnionFeedsInsertAndSelectIntoMakesATypedTable)
{
    TempFolder folder;
    const auto path = folder.path() / "into.accdb";
    auto writer = Writer::create(path);
    ASSERT_FALSE(runSqlScript({nullptr, writer.get()}, sales).failed);
    const auto run = [&](const std::string &sql) {
        return Statement({writer->database().get(), writer.get()}, sql).execute();
    };
    run("create table names (name text(20))");
    // Distinct non-null regions and products reduce to four names because 'north' merges with
    // 'North'.
    EXPECT_EQ(run("insert into names select region from sales where region is not null union select product from sales "
                  "where product is not null"), 4);
    // SELECT ... INTO creates summary with each column typed from its expression: a sum of
    // currency becomes Decimal, count Long, avg Double and a comparison Boolean. Every id makes
    // its own tag, so the seven rows give seven groups, and execute reports 7.
    Statement into({writer->database().get(), writer.get()},
                   "select region, sum(amount) as total, count(*) as n, max(sold) as last, 'x' & id as tag, "
                   "avg(quarter) as q, amount > 5 as big into summary from sales group by region, 'x' & id, amount > 5");
    EXPECT_FALSE(into.isQuery());
    EXPECT_EQ(into.execute(), 7);
    writer->commit();
    const auto table = writer->tableDef("summary");
    ASSERT_TRUE(table);
    std::vector<ColumnType> types;
    for (const Column &column : table->columns)
        types.push_back(column.type());
    EXPECT_EQ(types, (std::vector<ColumnType>{ColumnType::Text, ColumnType::Decimal, ColumnType::Long, ColumnType::DateTime,
                                               ColumnType::Text, ColumnType::Double, ColumnType::Boolean}));
    sqltest::TextRows names;
    {
        Statement read({writer->database().get(), nullptr}, "select name from names order by name");
        auto rows = read.query();
        names = sqltest::textRows(*rows);
    }
    EXPECT_EQ(names, (TextRows{{"Apple"}, {"North"}, {"Pear"}, {"South"}}));
    // 'north' matches rows 1 and 2 as well as row 3 because text compares without case. Amounts 10
    // and 20.5 exceed 5, but 5 does not.
    Statement read({writer->database().get(), nullptr}, "select tag, total, last, big from summary where region = 'north' order by tag");
    auto rows = read.query();
    EXPECT_EQ(sqltest::textRows(*rows), (TextRows{{"x1", "10.0000", "2024-01-15 00:00:00", "true"},
                                                  {"x2", "20.5000", "2024-04-15 00:00:00", "true"},
                                                  {"x3", "5.0000", "2024-02-01 00:00:00", "false"}}));
    EXPECT_THROW(run("select * into summary from sales"), Error); // the table exists
}

} // namespace
