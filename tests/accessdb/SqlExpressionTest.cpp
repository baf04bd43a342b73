// Expressions with Access's rules, evaluated through SELECT on a small database.
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

namespace {

using sqltest::ScriptDatabase;

// Three rows with nulls in different columns; only the aggregate-in-WHERE failure reads the table,
// and the other expressions are selected without FROM.
const char *const script = R"(
create table People (id counter primary key, name varchar(50), born datetime, score double, active bit);
insert into People (name, born, score, active) values ('Ann', #1/15/1980#, 12.5, true);
insert into People (name, born, score, active) values ('bob', #1990-06-30 08:15:00#, null, false);
insert into People (name, born, score, active) values (null, null, 3, true);
)";

// The function-local static builds the database on first use and shares it across all tests here;
// none of them write to it.
const ScriptDatabase &people()
{
    static ScriptDatabase db(script);
    return db;
}

struct Case {
    const char *expression;
    const char *expected;
};

// Each expression is run as "select " plus the expression; an Error becomes a failure naming the
// expression, so later cases still run.
void expectAll(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        try {
            EXPECT_EQ(people().value(std::string("select ") + c.expression), c.expected) << c.expression;
        } catch (const accessdb::Error &error) {
            ADD_FAILURE() << c.expression << ": " << error.what();
        }
    }
}

// & treats Null as empty text while + propagates it; And and Or are three-valued, so False or True
// alone decides the result.
TEST(SqlExpressionTest, NullPropagatesExceptThroughConcatenation)
{
    expectAll({
        {"1 + Null", "Null"},
        {"'a' & Null & 'b'", "ab"},
        {"'a' + Null", "Null"},
        {"Null = Null", "Null"},
        {"Null Is Null", "true"},
        {"Not Null", "Null"},
        {"Null And False", "false"},
        {"Null Or True", "true"},
        {"Null And True", "Null"},
        {"Nz(Null, 'x')", "x"},
        {"Nz(5, 'x')", "5"},
        {"Len(Null)", "Null"},
        {"1 In (2, Null)", "Null"},
        {"1 In (1, Null)", "true"},
    });
}

TEST(SqlExpressionTest, ArithmeticKeepsWholeNumbersAndWidens)
{
    expectAll({
        {"7 \\ 2", "3"},
        {"7 Mod 3", "1"},
        {"7 / 2", "3.5"},
        {"-2 ^ 2", "-4"},
        {"2 + 3 * 4", "14"},
        {"'3' + 4", "7"},
        {"'ab' + 'cd'", "abcd"},
        {"1 & 2", "12"},
        {"9223372036854775807 + 1", "9223372036854775808"}, // widened, not wrapped
        {"#2024-01-31# + 1", "2024-02-01 00:00:00"},
        {"True + 0", "-1"},
    });
}

// Text equality ignores case; '10' > 9 holds only because the text is compared as a number.
TEST(SqlExpressionTest, ComparisonsAcrossTypes)
{
    expectAll({
        {"'abc' = 'ABC'", "true"},
        {"'abc' < 'abd'", "true"},
        {"10 > 9", "true"},
        {"'10' > 9", "true"},
        {"#2024-03-01# > '2024-02-28'", "true"},
        {"5 Between 1 And 5", "true"},
        {"5 Not Between 6 And 9", "true"},
        {"'b' In ('A', 'B')", "true"},
    });
}

// *, ? and # match any run, one character and one digit; brackets give ranges, [!..] negation and
// [*] a literal star; % is no wildcard, and ß is not matched by SS.
TEST(SqlExpressionTest, LikeUsesAccessWildcards)
{
    expectAll({
        {"'Access' Like 'a*'", "true"},
        {"'Access' Like 'A?cess'", "true"},
        {"'Access' Like 'A??ess*'", "true"},
        {"'A1' Like 'A#'", "true"},
        {"'AB' Like 'A#'", "false"},
        {"'b' Like '[a-c]'", "true"},
        {"'d' Like '[!a-c]'", "true"},
        {"'a*b' Like 'a[*]b'", "true"},
        {"'axb' Like 'a[*]b'", "false"},
        {"'ab' Like 'a%'", "false"},
        {"'' Like '*'", "true"},
        {"'Größe' Like 'gr?SSE'", "false"},
        {"'Größe' Like 'GR?ßE'", "true"},
    });
}

// Lengths and offsets count characters, not bytes; InStr is 1-based, yields 0 when absent, and
// ignores case; UCase leaves ß unchanged; IIf takes the false branch on Null.
TEST(SqlExpressionTest, TextFunctionsCountCharacters)
{
    expectAll({
        {"Len('Größe')", "5"},
        {"Left('Größe', 3)", "Grö"},
        {"Right('Größe', 2)", "ße"},
        {"Mid('Größe', 3)", "öße"},
        {"Mid('Größe', 2, 2)", "rö"},
        {"Mid('abc', 5)", ""},
        {"UCase('größe')", "GRÖßE"},
        {"LCase('ÄBC')", "äbc"},
        {"Trim('  a b  ')", "a b"},
        {"InStr('Hello', 'l')", "3"},
        {"InStr(4, 'Hello', 'L')", "4"},
        {"InStr('Hello', 'z')", "0"},
        {"IIf(1 > 2, 'yes', 'no')", "no"},
        {"IIf(Null, 'yes', 'no')", "no"},
        {"Replace('a-b-c', '-', '+')", "a+b+c"},
    });
}

// CLng rounds half to even (12.5 to 12, 13.5 to 14); DateSerial carries month 14 into the next
// year; Weekday counts Sunday as 1.
TEST(SqlExpressionTest, ConversionAndDateFunctions)
{
    expectAll({
        {"CLng('12.5')", "12"},
        {"CLng(13.5)", "14"},
        {"CDbl('1.25')", "1.25"},
        {"CStr(12)", "12"},
        {"CDate('31-Mar-2024 1:05 PM')", "2024-03-31 13:05:00"},
        {"Year(#3/31/2024#)", "2024"},
        {"Month('2024-03-31')", "3"},
        {"Day(#3/31/2024#)", "31"},
        {"Weekday(#2024-03-31#)", "1"},
        {"DateSerial(2024, 14, 1)", "2025-02-01 00:00:00"},
        {"Year(Now()) >= 2024", "true"},
        {"Date() = Int(Now())", "true"},
    });
}

TEST(SqlExpressionTest, FormatDatesAndNumbers)
{
    expectAll({
        {"Format(#2024-03-05 14:07:09#, 'yyyy-mm-dd hh:nn:ss')", "2024-03-05 14:07:09"},
        {"Format(#2024-03-05 14:07:09#, 'd/m/yy h:mm AM/PM')", "5/3/24 2:07 PM"},
        {"Format(#2024-03-05#, 'dddd, mmmm d')", "\"Tuesday, March 5\""},
        {"Format(#2024-03-05#, 'Medium Date')", "05-Mar-24"},
        {"Format(#2024-03-05 00:30:00#, 'Long Time')", "12:30:00 AM"},
        {"Format(1234.5, 'Standard')", "\"1,234.50\""},
        {"Format(1234.5, '0.000')", "1234.500"},
        {"Format(1234.5, '#,##0.0')", "\"1,234.5\""},
        {"Format(0.256, 'Percent')", "25.60%"},
        {"Format(-3, 'Currency')", "($3.00)"},
        {"Format(0, 'Yes/No')", "No"},
        {"Format(Null, '0')", "Null"},
    });
}

// Messages are compared verbatim, so any change to an error's wording must be made here too; Left
// with one argument is reported as an unknown function.
TEST(SqlExpressionTest, InvalidOperationsFailWithTheirReason)
{
    struct Failure {
        const char *sql;
        const char *message;
    };
    const Failure failures[] = {
        {"select 1 / 0", "division by zero"},
        {"select 'abc' * 2", "type mismatch between \"abc\" and \"2\""},
        {"select NoSuch(1)", "unknown function NOSUCH with 1 argument(s)"},
        {"select Left('a')", "unknown function LEFT with 1 argument(s)"},
        {"select CLng('x')", "CLng: invalid argument \"x\""},
        {"select CStr(Null)", "CStr: invalid use of Null"},
        {"select 'a' Like '[a'", "invalid pattern \"[a\": \"[\" without \"]\""},
        {"select name from People where count(*) > 1", "aggregate functions are not allowed in WHERE"},
    };
    // Only accessdb::Error is caught; any other exception ends the test.
    for (const Failure &f : failures) {
        try {
            people().query(f.sql);
            ADD_FAILURE() << f.sql << " did not fail";
        } catch (const accessdb::Error &error) {
            EXPECT_EQ(std::string(error.what()), f.message) << f.sql;
        }
    }
}

} // namespace
