// The tool's sql command: statements and scripts, CSV and JSON output, failures.
#include "SqlTestDatabase.h"
#include "WriteTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using writetest::runCommand;
using writetest::shellQuoted;

writetest::CommandRun sqlTool(const std::string &arguments)
{
    return runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " sql " + arguments);
}

const char *const script = R"(
create table t (id long primary key, name text(20), price currency, seen datetime, ok bit);
insert into t values (1, 'a, "quoted"', 1.5, #2024-03-31 13:05:00#, true);
insert into t values (2, null, null, null, false);
)";

TEST(SqlToolTest, SelectPrintsCsvAndJsonLikeExport)
{
    sqltest::ScriptDatabase db(script);
    const std::string file = shellQuoted(db.path().string());
    const auto csv = sqlTool(file + " " + shellQuoted("select id, name as label, price * 2 from t order by id desc"));
    EXPECT_EQ(csv.exitCode, 0) << csv.out;
    EXPECT_EQ(csv.out, "id,label,Expr1000\r\n2,,\r\n1,\"a, \"\"quoted\"\"\",3\r\n");

    const auto json = sqlTool(file + " --format json " + shellQuoted("select * from t"));
    const auto exported = runCommand(shellQuoted(ACCESSDB_TOOL_PATH) + " export " + file + " t --format json");
    EXPECT_EQ(json.exitCode, 0) << json.out;
    EXPECT_EQ(json.out, exported.out);
}

TEST(SqlToolTest, ScriptFileRunsEveryStatementAndStopsAtAFailure)
{
    sqltest::ScriptDatabase db(script);
    const auto scriptFile = db.path().parent_path() / "queries.sql";
    std::ofstream(scriptFile) << "select count(*) from t;\n-- a comment; with a semicolon\nselect name from t where id = 1;\n"
                                 "truncate table t;\nselect 1;\n";
    const auto run = sqlTool(shellQuoted(db.path().string()) + " -f " + shellQuoted(scriptFile.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Expr1000\r\n2\r\nname\r\n\"a, \"\"quoted\"\"\"\r\n"
                       "accessdb: statement 3: syntax error at position 1: a statement cannot begin with \"truncate\"\n");
}

TEST(SqlToolTest, WrongUsageIsExitCodeTwo)
{
    sqltest::ScriptDatabase db(script);
    const std::string file = shellQuoted(db.path().string());
    for (const std::string &arguments : {std::string(""), file, file + " --format xml 'select 1'",
                                         file + " 'select 1' -f script.sql"})
        EXPECT_EQ(sqlTool(arguments).exitCode, 2) << arguments;
}

} // namespace
