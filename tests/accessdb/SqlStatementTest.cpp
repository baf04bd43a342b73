// The statements the application sends to an Access destination, run exactly as it writes them,
// and text bound to typed columns converted as the Access driver converts it.
#include "SqlTestDatabase.h"
#include "sql/SqlTextConversion.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

namespace {

using namespace accessdb;
using sqltest::TextRows;

// CREATE TABLE as the table creator writes it, CR LF included.
const char *const createOrders = "create table [Orders] (\r\n[id] integer not null ,\r\n[name] varchar(50),\r\n"
                                 "[placed] datetime,\r\n[paid] bit,\r\n[amount] currency,\r\n"
                                 "CONSTRAINT pk_Orders PRIMARY KEY([id])\r\n)";
// The parameters carry the column names after a colon; the statement breaks its line with CR LF
// and ends in a space, as the generator writes it.
const char *const insertOrders = "insert into [Orders] ([id],[name],[placed],[paid],[amount]) \r\n"
                                 "  values (:id,:name,:placed,:paid,:amount) ";

TEST(SqlStatementTest, GeneratedCreateAndInsertRunAsWrittenWithTextParameters)
{
    TempFolder folder;
    const auto path = folder.path() / "orders.accdb";
    {
        auto writer = Writer::create(path);
        Statement create({nullptr, writer.get()}, createOrders);
        // CREATE TABLE affects no rows and reports 0.
        EXPECT_EQ(create.execute(), 0);
        Statement insert({nullptr, writer.get()}, insertOrders);
        // Each row spells its values another way: the date as ISO, as month-first with a 12-hour
        // clock, and as day, month name and year; the flag as True, -1 and 0. The third row leaves
        // amount empty.
        const std::vector<std::vector<const char *>> rows = {
            {"1", "first", "2024-03-31 13:05:00", "True", "12.5"},
            {"2", "second", "3/31/2024 1:05 PM", "-1", "0.0001"},
            {"3", "", "31-Mar-2024", "0", ""},
        };
        for (const auto &row : rows) {
            const char *names[] = {"id", "name", "placed", "paid", "amount"};
            // bindText converts each text to its column's type right away, which is why a wrong
            // text fails at this call in a later test rather than at execute.
            for (std::size_t i = 0; i < row.size(); ++i)
                insert.bindText(names[i], row[i]);
            EXPECT_EQ(insert.execute(), 1);
        }
        writer->commit();
    }
    const auto database = Database::open(path);
    Statement select({database.get(), nullptr}, "select * from [Orders] where [id]=:id ");
    // 1:05 PM reads as 13:05, a date alone as midnight, -1 as true, and the empty amount as Null;
    // currency shows four decimals, so 12.5 reads back as 12.5000.
    const TextRows expected[] = {
        {{"1", "first", "2024-03-31 13:05:00", "true", "12.5000"}},
        {{"2", "second", "2024-03-31 13:05:00", "true", "0.0001"}},
        {{"3", "", "2024-03-31 00:00:00", "false", "Null"}},
    };
    for (int id = 1; id <= 3; ++id) {
        // The one prepared SELECT is rebound and run again for each id.
        select.bind("id", std::int64_t{id});
        auto rows = select.query();
        EXPECT_EQ(sqltest::textRows(*rows), expected[id - 1]) << id;
    }
    // The table's only index is the primary key, under the name its CONSTRAINT clause gave.
    const auto primaryKey = database->tableDef("Orders")->indexes;
    ASSERT_EQ(primaryKey.size(), 1u);
    EXPECT_EQ(primaryKey[0].name, "pk_Orders");
    EXPECT_TRUE(primaryKey[0].isPrimaryKey());
}

// A prepared INSERT keeps its values bound from run to run; text bound as a value rather than as
// text converts to its column's type when the row is stored, and fails there while it cannot.
TEST(SqlStatementTest, BoundValuesStayBoundFromRunToRun)
{
    TempFolder folder;
    const auto path = folder.path() / "bound.accdb";
    auto writer = Writer::create(path);
    Statement({nullptr, writer.get()}, createOrders).execute();
    Statement insert({nullptr, writer.get()}, insertOrders);
    // This is bound as a Value holding a string, not through bindText, so it is converted only
    // when the row is stored.
    insert.bind("placed", Value{std::string("3/31/2024")});
    insert.bindText("name", "kept");
    insert.bind("paid", Value{true});
    for (std::int64_t id = 1; id <= 2; ++id) {
        insert.bind("id", Value{id});
        EXPECT_EQ(insert.execute(), 1);
    }
    // The non-numeric id stays bound, so both runs below fail the same way, while the two rows
    // already inserted stay.
    insert.bind("id", Value{std::string("twelve")});
    for (int run = 0; run < 2; ++run)
        EXPECT_THROW(insert.execute(), Error) << "run " << run;
    // With every binding cleared, id has no value, and the column is declared not null.
    insert.clearBindings();
    EXPECT_THROW(insert.execute(), Error) << "the id is required";
    writer->commit();

    const auto database = Database::open(path);
    Statement select({database.get(), nullptr}, "select * from [Orders] order by [id]");
    // amount was never bound, so both rows store Null there.
    const TextRows expected = {{"1", "kept", "2024-03-31 00:00:00", "true", "Null"},
                               {"2", "kept", "2024-03-31 00:00:00", "true", "Null"}};
    auto rows = select.query();
    EXPECT_EQ(sqltest::textRows(*rows), expected);
}

TEST(SqlStatementTest, TextThatDoesNotFitItsColumnIsAnErrorNamingTheColumn)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "bad.mdb");
    Statement({nullptr, writer.get()}, createOrders).execute();
    Statement insert({nullptr, writer.get()}, insertOrders);
    struct Case {
        const char *parameter;
        const char *text;
        const char *message;
    };
    // Each message gives the text in quotes, the column type as Access names it, and the table and
    // column; each comes from bindText itself.
    const Case cases[] = {
        {"id", "twelve", "cannot convert \"twelve\" to Long Integer for column Orders.id"},
        {"placed", "2024-02-30", "cannot convert \"2024-02-30\" to Date/Time for column Orders.placed"},
        {"paid", "maybe", "cannot convert \"maybe\" to Yes/No for column Orders.paid"},
        {"amount", "1,5", "cannot convert \"1,5\" to Currency for column Orders.amount"},
    };
    for (const Case &c : cases) {
        try {
            insert.bindText(c.parameter, c.text);
            // This line is reached only when bindText took the text.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const Error &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(SqlStatementTest, TextConvertsToEachColumnTypeAsTheDriverReadsIt)
{
    struct Case {
        ColumnType type;
        const char *text;
        const char *expected;
    };
    // Worked cases: two-digit years up to 29 land in 2000 and later, and 30 lands in the 1900s. A
    // time alone falls on 1899-12-30. A Long takes a half to its even neighbour, so 12.5 gives 12
    // and 13.5 gives 14. The empty text gives Null for a date, and text columns keep leading and
    // trailing spaces.
    const Case cases[] = {
        {ColumnType::DateTime, "2024-03-31", "2024-03-31 00:00:00"},
        {ColumnType::DateTime, "2024-03-31T13:05:07.250", "2024-03-31 13:05:07.250"},
        {ColumnType::DateTime, "12/31/1999 11:59:59 PM", "1999-12-31 23:59:59"},
        {ColumnType::DateTime, "1/2/29", "2029-01-02 00:00:00"},
        {ColumnType::DateTime, "1/2/30", "1930-01-02 00:00:00"},
        {ColumnType::DateTime, "31-Dec-2020", "2020-12-31 00:00:00"},
        {ColumnType::DateTime, "December 31, 2020", "2020-12-31 00:00:00"},
        {ColumnType::DateTime, "Sept 9 2021 7:00 am", "2021-09-09 07:00:00"},
        {ColumnType::DateTime, "12:30 AM", "1899-12-30 00:30:00"},
        {ColumnType::DateTime, "2/29/2024", "2024-02-29 00:00:00"},
        {ColumnType::DateTime, "", "Null"},
        {ColumnType::Long, " -7 ", "-7"},
        {ColumnType::Long, "12.5", "12"},
        {ColumnType::Long, "13.5", "14"},
        {ColumnType::Long, "1e3", "1000"},
        {ColumnType::Double, "+2.5E-3", "0.0025"},
        {ColumnType::Boolean, "False", "false"},
        {ColumnType::Boolean, "1", "true"},
        {ColumnType::Boolean, "-1", "true"},
        {ColumnType::Boolean, "0", "false"},
        {ColumnType::Boolean, "yes", "true"},
        {ColumnType::Decimal, "-123.456", "-123.456"},
        {ColumnType::Guid, "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"},
        {ColumnType::Text, "  kept as is ", "  kept as is "},
    };
    for (const Case &c : cases) {
        Column column;
        column.name = "c";
        // Only name and typeCode are set here, with typeCode holding the ColumnType cast to a
        // byte.
        column.typeCode = static_cast<std::uint8_t>(c.type);
        EXPECT_EQ(sqltest::show(sql::convertText(c.text, column, "t")), c.expected) << c.text;
    }
    // Refused: month 13, February 30, a day-first date, since the month must come first, an hour
    // of 25, a word, and a month and day without a year.
    const char *notDates[] = {"2024-13-01", "2/30/2024", "31/12/2024", "25:00", "yesterday", "1/2"};
    Column date;
    date.name = "when";
    date.typeCode = static_cast<std::uint8_t>(ColumnType::DateTime);
    for (const char *text : notDates)
        EXPECT_THROW(sql::convertText(text, date, "t"), Error) << text;
}

// The forms programs write most ("2024-03-31 13:05:07", "123") are read by a shortcut; each must
// give exactly what the same value in another spelling gives, at the edges of the calendar and
// of the day too, and what the shortcut refuses must stay refused.
TEST(SqlStatementTest, UsualDateAndNumberTextsReadExactlyAsTheirOtherSpellings)
{
    struct Case {
        ColumnType type;
        const char *usual;
        const char *other;
        const char *shown;
    };
    // The cases reach the ends of the range: 1899-12-29, before the day time-only text falls on;
    // years 100 and 9999; a lower-case t separator; the least Long; leading zeros; minus zero; and
    // BigInt values of fifteen and sixteen digits.
    const Case cases[] = {
        {ColumnType::DateTime, "2024-03-31 13:05:07", "3/31/2024 1:05:07 PM", "2024-03-31 13:05:07"},
        {ColumnType::DateTime, "2000-01-01T00:00:00", "1/1/2000 12:00:00 AM", "2000-01-01 00:00:00"},
        {ColumnType::DateTime, "1899-12-29 06:00:00", "12/29/1899 6:00:00 AM", "1899-12-29 06:00:00"},
        {ColumnType::DateTime, "1899-12-30 00:00:01", "12:00:01 AM", "1899-12-30 00:00:01"},
        {ColumnType::DateTime, "0100-01-01 23:59:59", "1-Jan-0100 11:59:59 PM", "0100-01-01 23:59:59"},
        {ColumnType::DateTime, "9999-12-31t23:59:59", "December 31, 9999 23:59:59", "9999-12-31 23:59:59"},
        {ColumnType::DateTime, "2024-02-29", "2/29/2024", "2024-02-29 00:00:00"},
        {ColumnType::Long, "123", "123.0", "123"},
        {ColumnType::Long, "-2147483648", "-2147483648.0", "-2147483648"},
        {ColumnType::Long, "+42", "4.2e1", "42"},
        {ColumnType::Long, "007", "7", "7"},
        {ColumnType::Long, "-0", "0.0", "0"},
        {ColumnType::BigInt, "999999999999999", "999999999999999.0", "999999999999999"},
        {ColumnType::BigInt, "-1000000000000000", "-1e15", "-1000000000000000"},
    };
    for (const Case &c : cases) {
        Column column;
        column.name = "c";
        column.typeCode = static_cast<std::uint8_t>(c.type);
        const Value usual = sql::convertText(c.usual, column, "t");
        // The results are compared as Values with ==, so the two spellings must store the same
        // value, not just show the same text.
        EXPECT_TRUE(usual == sql::convertText(c.other, column, "t")) << c.usual << " / " << c.other;
        EXPECT_EQ(sqltest::show(usual), c.shown) << c.usual;
    }
    // Refused despite the usual shape: February 30, February 29 of 2023, hour 24, minute 60,
    // second 60, year 99, month 0, and an underscore between date and time.
    const char *notDates[] = {"2024-02-30 10:00:00", "2023-02-29", "2024-01-01 24:00:00", "2024-01-01 10:60:00",
                              "2024-01-01 10:00:60", "0099-12-31 00:00:00", "2024-00-10", "2024-01-01_10:00:00"};
    Column date;
    date.name = "when";
    date.typeCode = static_cast<std::uint8_t>(ColumnType::DateTime);
    for (const char *text : notDates)
        EXPECT_THROW(sql::convertText(text, date, "t"), Error) << text;
}

TEST(SqlStatementTest, StatementsTheWriterCannotRunAreRefusedWhenPrepared)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "x.mdb");
    Statement({nullptr, writer.get()}, createOrders).execute();
    const char *refused[] = {
        "alter table Orders add column note nosuchtype",
    };
    // The Statement constructor itself must throw, so the statement is refused before it could
    // run.
    for (const char *sql : refused)
        EXPECT_THROW(Statement({nullptr, writer.get()}, sql), Error) << sql;
    // "truncate table" is not Access SQL at all.
    EXPECT_THROW(Statement({nullptr, writer.get()}, "truncate table [Orders]"), Error);
}

TEST(SqlStatementTest, CreateTableChecksTypesAndKeysBeforeAnythingIsCreated)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "ddl.mdb");
    struct Case {
        const char *sql;
        const char *message;
    };
    // Each message names the column or table at fault and, where a number is out of range, the
    // number; text lengths run from 1 to 255.
    const Case cases[] = {
        {"create table t (a wibble)", "column a: unknown type wibble"},
        {"create table t (a text(300))", "column a: text length 300 is not between 1 and 255"},
        {"create table t (a decimal(30,2))", "column a: decimal precision 30 and scale 2 are out of range"},
        {"create table t (a long, a text)", "table t: column a is defined twice"},
        {"create table t (a long, constraint pk primary key (b))",
         "table t: constraint pk names column b, which the table lacks"},
        {"create table t (a long primary key, b long, constraint pk primary key (b))", "table t: more than one primary key"},
    };
    for (const Case &c : cases) {
        try {
            Statement({nullptr, writer.get()}, c.sql);
            ADD_FAILURE() << c.sql << " was accepted";
        } catch (const Error &error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // None of the statements created a table, since the checks all come before anything is made.
    EXPECT_TRUE(writer->tableNames().empty());
}

} // namespace
