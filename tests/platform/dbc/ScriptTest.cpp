/*
 * Tests Script, which splits text into statements and runs each on the connection. After each
 * statement a callback receives its affected rows, and the last statement returning rows stays
 * open in the data set given to the script. A failing statement raises by default, while an error
 * handler can set an action to continue or abort, or raise its own exception. The tests also cover
 * empty text, replacing &&name macros and trigger bodies that contain semicolons. The fixture's
 * table has an integer primary key, so a duplicate or a text value makes an insert fail.
 */
#include "SqliteTestDb.h"

#include "platform/dbc/Script.h"
#include "util/Exception.h"

using namespace dbc;

class ScriptTest : public SqliteTestDb
{
protected:
    void SetUp() override
    {
        SqliteTestDb::SetUp();
        exec("create table t (a INTEGER PRIMARY KEY)");
    }
};

// The two selects report 0 affected rows. The second select replaces the first in result: of 1, 2
// and 3, two rows have a > 1.
TEST_F(ScriptTest, RunsEveryStatementAndKeepsTheLastResult)
{
    Query result(&connection);
    Script script(&connection);
    script.setDataSet(&result);
    QList<qint64> affected;
    script.setOnAfterStatement([&](const QString &, qint64 rows) { affected.append(rows); });
    script.setSql("insert into t values (1);\n"
                  "insert into t values (2), (3);\n"
                  "select a from t order by a desc;\n"
                  "select count(*) as n from t where a > 1;\n"
                  "update t set a = a + 10 where a = 1;");
    EXPECT_TRUE(script.execute());
    EXPECT_EQ(affected, (QList<qint64>{1, 2, 0, 0, 1}));
    ASSERT_TRUE(result.active()) << "the last statement with rows stays open";
    EXPECT_EQ(result.fieldNames(), QStringList{"n"});
    EXPECT_EQ(result.field(0).asLargeInt(), 2);
}

// With no error handler, the database message is raised and later statements do not run. The first
// insert is not undone.
TEST_F(ScriptTest, FailingStatementStopsTheScriptByDefault)
{
    Script script(&connection);
    script.setSql("insert into t values (1); insert into missing values (2); insert into t values (3)");
    try {
        script.execute();
        FAIL() << "the script succeeded";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such table: missing"));
    }
    EXPECT_EQ(column("select a from t"), QStringList{"1"}) << "the first statement stays applied";
}

// The second insert repeats key 1 and fails. Continue runs the third and gives 1 and 3, while
// Abort stops after the first. In both cases execute returns false instead of raising.
TEST_F(ScriptTest, ErrorHandlerDecidesHowToGoOn)
{
    const struct {
        Script::ErrorAction action;
        bool returned;
        QStringList rows;
    } cases[] = {
        {Script::ErrorAction::Continue, false, {"1", "3"}},
        {Script::ErrorAction::Abort, false, {"1"}},
    };
    for (const auto &c : cases) {
        exec("delete from t");
        Script script(&connection);
        QStringList seen;
        script.setOnError([&](const QString &statement, const QString &message, Script::ErrorAction &action) {
            seen << statement << message;
            action = c.action;
        });
        script.setSql("insert into t values (1); insert into t values (1); insert into t values (3)");
        EXPECT_EQ(script.execute(), c.returned);
        // The handler gets the statement without its semicolon and the database's message.
        EXPECT_EQ(seen, (QStringList{"insert into t values (1)", "UNIQUE constraint failed: t.a"}));
        EXPECT_EQ(column("select a from t order by a"), c.rows);
    }
}

// An exception thrown by the handler reaches the caller of execute unchanged.
TEST_F(ScriptTest, ErrorHandlerMayRaiseItsOwnError)
{
    Script script(&connection);
    script.setOnError([](const QString &statement, const QString &message, Script::ErrorAction &) {
        throw Exception(statement + "\r\n" + message);
    });
    // Text into an INTEGER PRIMARY KEY fails with datatype mismatch.
    script.setSql("insert into t values ('x')");
    try {
        script.execute();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("insert into t values ('x')\r\ndatatype mismatch"));
    }
}

TEST_F(ScriptTest, EmptyTextRunsNothing)
{
    Script script(&connection);
    // Empty text, whitespace alone and a comment with a bare semicolon run nothing and return
    // true.
    for (const char *text : {"", "  \n", "-- nothing here\n;"}) {
        script.setSql(text);
        EXPECT_TRUE(script.execute()) << text;
    }
}

TEST_F(ScriptTest, MacrosWithValuesAreReplaced)
{
    Script script(&connection);
    script.setSql("insert into &&table values (&&value); insert into &&TABLE values ('&&value')");
    // macroNames lists each macro once, in lower case and in the order first seen, even though it
    // is written in two cases.
    EXPECT_EQ(script.macroNames(), (QStringList{"table", "value"}));
    script.setMacro("Table", "t");
    script.setMacro("value", "7");
    EXPECT_EQ(script.macro("TABLE"), QStringLiteral("t"));
    // Macro names match in any case, and a macro inside a quoted literal is left as written.
    EXPECT_EQ(script.statements(), (QStringList{"insert into t values (7)", "insert into t values ('&&value')"}));
    // The unreplaced literal is text into the integer key, so the second statement fails after the
    // first has inserted 7.
    EXPECT_THROW(script.execute(), Exception) << "the literal is data, not a macro";
    EXPECT_EQ(column("select a from t"), QStringList{"7"});
}

TEST_F(ScriptTest, TriggerBodiesRunAsOneStatement)
{
    Script script(&connection);
    script.setSql("create table log (v);\n"
                  "create trigger tr after insert on t begin\n"
                  "  insert into log values (new.a);\n"
                  "  insert into log values (new.a * 10);\n"
                  "end;\n"
                  "insert into t values (4);");
    // The semicolons inside begin ... end stay in one create trigger statement, so the trigger
    // inserts both 4 and 40.
    EXPECT_TRUE(script.execute());
    EXPECT_EQ(column("select v from log order by v"), (QStringList{"4", "40"}));
}
