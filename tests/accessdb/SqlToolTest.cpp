// The tool's sql command: statements and scripts, CSV and JSON output, failures.
#include "SqlTestDatabase.h"
#include "WriteTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using writetest::runCommand;
using writetest::shellQuoted;

// Runs the tool's sql command with the arguments appended as given, so each caller must quote
// every path and statement itself with shellQuoted.
writetest::CommandRun sqlTool(const std::string &arguments)
{
    return runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " sql " + arguments);
}

// Row 1's name holds a comma and double quotes, which CSV output must quote and double. Row 2 is
// null in every column but ok, so its fields print empty.
const char *const script = R"(
create table t (id long primary key, name text(20), price currency, seen datetime, ok bit);
insert into t values (1, 'a, "quoted"', 1.5, #2024-03-31 13:05:00#, true);
insert into t values (2, null, null, null, false);
)";

TEST(SqlToolTest, SelectPrintsCsvAndJsonLikeExport)
{
    sqltest::ScriptDatabase db(script);
    const std::string file = shellQuoted(db.path().string());
    // Three columns: id, an alias and an unnamed expression.
    const auto csv = sqlTool(file + " " + shellQuoted("select id, name as label, price * 2 from t order by id desc"));
    EXPECT_EQ(csv.exitCode, 0) << csv.out;
    // The expected text shows the format: CRLF line ends, rows in descending id, the unnamed
    // expression headed Expr1000, and null fields empty. It also shows the quoted name's inner
    // quotes doubled and 1.5 * 2 printed as 3.
    EXPECT_EQ(csv.out, "id,label,Expr1000\r\n2,,\r\n1,\"a, \"\"quoted\"\"\",3\r\n");

    const auto json = sqlTool(file + " --format json " + shellQuoted("select * from t"));
    // JSON is checked against the export command's own JSON output for the same table, not against
    // a literal.
    const auto exported = runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " export " + file + " t --format json");
    EXPECT_EQ(json.exitCode, 0) << json.out;
    EXPECT_EQ(json.out, exported.out);
}

TEST(SqlToolTest, ScriptFileRunsEveryStatementAndStopsAtAFailure)
{
    sqltest::ScriptDatabase db(script);
    const auto scriptFile = db.path().parent_path() / "queries.sql";
    // The semicolon inside the comment line must not split a statement. The expected output
    // numbers truncate as statement 3, so the comment counts as no statement. The select after it
    // must never run.
    std::ofstream(scriptFile) << "select count(*) from t;\n-- a comment; with a semicolon\nselect name from t where id = 1;\n"
                                 "truncate table t;\nselect 1;\n";
    const auto run = sqlTool(shellQuoted(db.path().string()) + " -f " + shellQuoted(scriptFile.string()));
    // A failing statement gives exit code 1, yet the results of the statements before it are still
    // printed, followed by the error line.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Expr1000\r\n2\r\nname\r\n\"a, \"\"quoted\"\"\"\r\n"
                       "accessdb: statement 3: syntax error at position 1: a statement cannot begin with \"truncate\"\n");
}

writetest::CommandRun exportCsv(const std::filesystem::path &file, const std::string &table)
{
    return runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " export " + shellQuoted(file.string()) + " " + table);
}

// Statements that change the file are written through; export and check read the result.
TEST(SqlToolTest, ChangingStatementsAreCommittedToTheFile)
{
    sqltest::ScriptDatabase db(script);
    const std::string file = shellQuoted(db.path().string());
    // Each statement is its own argument and they run in order, so the INSERT ... SELECT copies t
    // as the update and delete left it.
    const auto run = sqlTool(file + " " + shellQuoted("insert into t (id, name) values (3, 'c')") + " "
                             + shellQuoted("update t set name = 'b' where id = 2") + " "
                             + shellQuoted("delete from t where id = 1") + " "
                             + shellQuoted("create table u (k text(5), n long)") + " "
                             + shellQuoted("insert into u select name, id from t") + " "
                             + shellQuoted("create index ByK on u (k) with ignore null") + " "
                             + shellQuoted("select k, n from u order by n"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "k,n\r\nb,2\r\nc,3\r\n");
    // Exporting in a separate process proves the changes reached the file, not just the tool's
    // session.
    EXPECT_EQ(exportCsv(db.path(), "t").out, "id,name,price,seen,ok\r\n2,b,,,false\r\n3,c,,,false\r\n");
    const auto check = runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " check " + file);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// A failing statement leaves nothing behind (here the first of two rows an INSERT ... SELECT
// copies, before the second breaks the key); the statements before it stay, later ones never run.
TEST(SqlToolTest, AFailingStatementIsRolledBackAndTheOnesBeforeItStay)
{
    sqltest::ScriptDatabase db(script);
    const auto scriptFile = db.path().parent_path() / "changes.sql";
    // The copy gives every row of t the id 7, so its second row breaks the primary key and the
    // statement fails. The fourth row's insert must then never run.
    std::ofstream(scriptFile) << "insert into t (id, name) values (3, 'c');\n"
                                 "insert into t (id, name) select 7, 'copy' from t;\n"
                                 "insert into t (id, name) values (4, 'd');\n";
    const auto run = sqlTool(shellQuoted(db.path().string()) + " -f " + shellQuoted(scriptFile.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("accessdb: statement 2: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("duplicate key"), std::string::npos) << run.out;
    const auto exported = exportCsv(db.path(), "t");
    EXPECT_EQ(exported.exitCode, 0) << exported.out;
    // The search starts at row 2 and skips the header and row 1. This asserts that only rows 2 and
    // 3 follow, with no row 7 and no row 4.
    EXPECT_EQ(exported.out.substr(exported.out.find("\r\n2,")),
              "\r\n2,,,,false\r\n3,c,,,false\r\n");
    EXPECT_EQ(runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " check " + shellQuoted(db.path().string())).exitCode, 0);
}

// Queries alone need no writer: a file nobody may write is still read.
TEST(SqlToolTest, QueriesRunOnAReadOnlyFile)
{
    sqltest::ScriptDatabase db(script);
    // Removes every write bit, leaving read permission for all.
    std::filesystem::permissions(db.path(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                                | std::filesystem::perms::others_read);
    const std::string file = shellQuoted(db.path().string());
    const auto query = sqlTool(file + " " + shellQuoted("select count(*) from t"));
    EXPECT_EQ(query.exitCode, 0) << query.out;
    EXPECT_EQ(query.out, "Expr1000\r\n2\r\n");
    const auto change = sqlTool(file + " " + shellQuoted("delete from t"));
    // A changing statement needs the writer, so on this file it fails with exit 1. The count after
    // it shows both rows are still there.
    EXPECT_EQ(change.exitCode, 1) << change.out;
    EXPECT_EQ(sqlTool(file + " " + shellQuoted("select count(*) from t")).out, "Expr1000\r\n2\r\n");
}

TEST(SqlToolTest, WrongUsageIsExitCodeTwo)
{
    sqltest::ScriptDatabase db(script);
    const std::string file = shellQuoted(db.path().string());
    // Four misuses: no arguments, a file with no statement, an unknown format, and a statement
    // given together with -f. Each must give exit code 2, kept apart from exit 1 for a failed
    // statement.
    for (const std::string &arguments : {std::string(""), file, file + " --format xml 'select 1'",
                                         file + " 'select 1' -f script.sql"})
        EXPECT_EQ(sqlTool(arguments).exitCode, 2) << arguments;
}

} // namespace
