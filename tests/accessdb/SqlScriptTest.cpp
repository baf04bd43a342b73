// Scripts: splitting at ";" outside quotes, brackets and comments, and running to the first failure.
#include "SqlTestDatabase.h"

#include <accessdb/SqlScript.h>

#include <gtest/gtest.h>

namespace {

using namespace accessdb;

TEST(SqlScriptTest, SplitsOnlyAtSemicolonsOutsideQuotesBracketsAndComments)
{
    struct Case {
        const char *script;
        std::vector<std::string> statements;
    };
    // The cases show that a doubled quote stays inside its string, a -- comment ends at the
    // newline so the ; after it splits, and comments stay in their statement's text. Runs of empty
    // or comment-only pieces give no statement, and an unterminated quote takes the rest of the
    // script as one statement.
    const Case cases[] = {
        {"select 1; select 2;", {"select 1", "select 2"}},
        {"select 'a;b'; select \"c;\"\"d\"", {"select 'a;b'", "select \"c;\"\"d\""}},
        {"select 'it''s; fine'", {"select 'it''s; fine'"}},
        {"select [a;b] from t", {"select [a;b] from t"}},
        {"select 1 -- not; here\n; select 2", {"select 1 -- not; here", "select 2"}},
        {"select /* ; */ 1", {"select /* ; */ 1"}},
        {" ;; \n ; -- only a comment\n;", {}},
        {"select 'unterminated; x", {"select 'unterminated; x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitSqlScript(c.script), c.statements) << c.script;
}

TEST(SqlScriptTest, RunStopsAtTheFirstFailureWithItsMessage)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "script.mdb");
    // The target has a writer and no database, so the script runs against the writer's tables
    // alone.
    const auto outcome = runSqlScript({nullptr, writer.get()}, R"(
        create table t (a long, b text(5));
        insert into t values (1, 'one');
        insert into t values (2, 'too long');
        insert into t values (3, 'three');
    )");
    // 'too long' has 8 characters for the text(5) column b, so the third statement fails.
    // failedStatement counts from 0, statementsRun counts the create and the first insert, and
    // only that insert adds to rowsAffected.
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.statementsRun, 2u);
    EXPECT_EQ(outcome.failedStatement, 2u);
    EXPECT_EQ(outcome.rowsAffected, 1);
    EXPECT_NE(outcome.error.find("b"), std::string::npos) << outcome.error;
}

// On a writer alone, each statement reads the tables as the statements before it left them.
TEST(SqlScriptTest, AScriptOnAWriterReadsWhatItWrote)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "script.mdb");
    std::vector<std::size_t> changed;
    sqltest::TextRows seen;
    // The third argument receives each query's rows with the statement's index; the fourth
    // receives the index of each statement that changes the database.
    const auto outcome = runSqlScript(
        {nullptr, writer.get()},
        "create table t (a long); insert into t values (1); insert into t select a + 1 from t; select a from t order by a;"
        "create table u (b long); select count(*) from u",
        [&](std::size_t, ResultSet &rows) {
            for (auto &row : sqltest::textRows(rows))
                seen.push_back(row);
        },
        [&](std::size_t index) { changed.push_back(index); });
    EXPECT_FALSE(outcome.failed) << outcome.error;
    // The INSERT ... SELECT read the row the first insert wrote, so the select sees 1 and 2; the
    // count over the new table u gives 0.
    EXPECT_EQ(seen, (sqltest::TextRows{{"1"}, {"2"}, {"0"}}));
    // Indexes 3 and 5 are the two selects, which change nothing.
    EXPECT_EQ(changed, (std::vector<std::size_t>{0, 1, 2, 4}));
}

TEST(SqlScriptTest, OnlySelectAndTextThatIsNoStatementLeaveTheDatabaseAlone)
{
    const std::pair<const char *, bool> cases[] = {
        {"select * from t", false},           {"SELECT 1", false},
        {"truncate table t", false},          {"insert into t values (1)", true},
        {"update t set a = 1", true},         {"delete from t", true},
        {"create index i on t (a) with ignore null", true}, {"drop table t", true},
    };
    // Only the text is looked at; truncate table, which is not Access SQL, counts among the
    // statements that leave the database alone.
    for (const auto &[statement, changes] : cases)
        EXPECT_EQ(changesDatabase(statement), changes) << statement;
}

TEST(SqlScriptTest, QueriesOfAScriptHandTheirRowsOver)
{
    sqltest::ScriptDatabase db("create table t (a long); insert into t values (4); insert into t values (5)");
    std::vector<std::pair<std::size_t, sqltest::TextRows>> seen;
    // This time the target is a database with no writer.
    const auto outcome = runSqlScript({&db.database(), nullptr}, "select a from t order by a desc; select count(*) from t",
                                      [&](std::size_t index, ResultSet &rows) {
                                          seen.emplace_back(index, sqltest::textRows(rows));
                                      });
    EXPECT_FALSE(outcome.failed);
    ASSERT_EQ(seen.size(), 2u);
    // Each pair holds the statement's zero-based index in the script and its rows, the first in
    // descending order.
    EXPECT_EQ(seen[0], (std::pair<std::size_t, sqltest::TextRows>{0, {{"5"}, {"4"}}}));
    EXPECT_EQ(seen[1], (std::pair<std::size_t, sqltest::TextRows>{1, {{"2"}}}));
}

} // namespace
