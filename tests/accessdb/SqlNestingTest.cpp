// Deeply nested statements are refused as syntax errors instead of exhausting the stack of the
// parser, the binder or the evaluator.
#include "CommandRun.h"
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

namespace {

// Joins count copies of piece; a count of zero or less gives an empty string.
std::string repeated(const std::string &piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

std::string parenthesised(int depth)
{
    // For depth 2 this gives "select ((1))".
    return "select " + repeated("(", depth) + "1" + repeated(")", depth);
}

std::string sumOfOnes(int terms)
{
    // For 3 terms this gives "select 1+1+1", so the statement's value equals terms.
    return "select 1" + repeated("+1", terms - 1);
}

std::string nestedSubqueries(int depth)
{
    // For depth 2 this gives "select (select (select 1))": depth subqueries around the innermost
    // select.
    return repeated("select (", depth) + "select 1" + repeated(")", depth);
}

struct Deep {
    const char *what;
    std::string sql;
};

std::vector<Deep> tooDeep()
{
    // Each case goes well past the depths the next test accepts, with one case per construct that
    // nests: grouping, binary operators, unary operators, calls, subqueries and joins.
    return {
        {"5,000 parentheses", parenthesised(5000)},
        {"7,000 terms", sumOfOnes(7000)},
        {"5,000 NOTs", "select 1 where " + repeated("not ", 5000) + "true"},
        {"5,000 signs", "select " + repeated("-", 5000) + "1"},
        {"3,000 function calls", "select " + repeated("abs(", 3000) + "1" + repeated(")", 3000)},
        {"1,000 nested subqueries", nestedSubqueries(1000)},
        {"3,000 nested joins", "select * from " + repeated("(", 3000) + "t" + repeated(")", 3000)},
        {"7,000 ORs", "select 1 where 1=1" + repeated(" or 1=1", 7000)},
    };
}

TEST(SqlNestingTest, TooDeepStatementsAreSyntaxErrors)
{
    sqltest::ScriptDatabase db("create table t (id long)");
    for (const Deep &deep : tooDeep()) {
        try {
            // The refusal must come while the statement is prepared, so nothing here runs it.
            accessdb::Statement statement({&db.database(), nullptr}, deep.sql);
            ADD_FAILURE() << deep.what << " was accepted";
        } catch (const accessdb::Error &error) {
            EXPECT_NE(std::string(error.what()).find("syntax error"), std::string::npos) << deep.what << ": " << error.what();
        }
    }
}

// The limits leave room for anything a person or a generator writes.
TEST(SqlNestingTest, NestingWithinTheLimitsRuns)
{
    sqltest::ScriptDatabase db("create table t (id long)");
    // Values come back as text: 900 ones sum to "900", and 150 calls of abs on -2 give "2".
    EXPECT_EQ(db.value(parenthesised(150)), "1");
    EXPECT_EQ(db.value(sumOfOnes(900)), "900");
    EXPECT_EQ(db.value(nestedSubqueries(40)), "1");
    EXPECT_EQ(db.value("select " + repeated("abs(", 150) + "-2" + repeated(")", 150)), "2");
}

TEST(SqlNestingTest, TheToolReportsTooDeepStatementsAndExits)
{
    sqltest::ScriptDatabase db("create table t (id long)");
    // Both paths are shell-quoted, and so is each statement below, so thousands of parentheses and
    // plus signs reach the tool as one argument.
    const std::string tool = testcmd::shellQuoted(ACCESSDB_TOOL_PATH) + " sql " + testcmd::shellQuoted(db.path().string());
    for (const std::string &sql : {parenthesised(5000), sumOfOnes(7000)}) {
        const auto run = testcmd::runCommand(tool + " " + testcmd::shellQuoted(sql));
        // Only the first 200 characters of the output go into a failure message, since the
        // statements run to thousands of characters.
        EXPECT_EQ(run.exitCode, 1) << run.out.substr(0, 200);
        EXPECT_NE(run.out.find("syntax error"), std::string::npos) << run.out.substr(0, 200);
    }
}

} // namespace
