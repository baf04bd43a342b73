/*
 * Tests the jsonValue and csvValue formatting helpers directly, then runs the built command-line
 * tool through a shell command and checks its exit code and output. runTool quotes the tool path
 * and every argument with shellQuoted before calling runCommand, so arguments containing spaces or
 * quotes arrive as single words. Every test that reads a sample database begins with
 * ACCESSDB_REQUIRE_FIXTURES. Per the last test, exit code 2 marks wrong usage and 1 marks a
 * failure on otherwise valid usage.
 */
#include "CommandRun.h"
#include "FixturePaths.h"
#include "ValueFormat.h"

#include <gtest/gtest.h>

#include <limits>

using namespace accessdb;

namespace {

using ToolRun = testcmd::CommandRun;

ToolRun runTool(const std::vector<std::string> &args)
{
    std::string command = testcmd::shellQuoted(ACCESSDB_TOOL_PATH);
    for (const std::string &arg : args)
        command += " " + testcmd::shellQuoted(arg);
    return testcmd::runCommand(command);
}

} // namespace

TEST(ValueFormat, WritesEachTypeAsItsJsonForm)
{
    Guid guid;
    guid.bytes[0] = 0xAB;
    // Non-finite floats become quoted strings because JSON has no literal for them. Decimal keeps
    // its trailing zeros as text. DateTime 36526.5 prints as 2000-01-01 12:00:00, the fraction .5
    // being half a day. A Guid with only byte 0 set shows AB at the end of the first group.
    const struct {
        Value value;
        const char *json;
    } cases[] = {
        {Value{}, "null"},
        {true, "true"},
        {std::int64_t{-42}, "-42"},
        {0.1f, "0.1"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "\"NaN\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
        {std::string("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\u0001\""},
        {std::string("\xC3\xA9"), "\"\xC3\xA9\""},
        {Binary{0x00, 0xAF, 0x10}, "\"00AF10\""},
        {Decimal{"-12.3400"}, "\"-12.3400\""},
        {DateTime{36526.5}, "\"2000-01-01 12:00:00\""},
        {guid, "\"{000000AB-0000-0000-0000-000000000000}\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tool::jsonValue(c.value), c.json);
}

TEST(ValueFormat, QuotesCsvFieldsOnlyWhenNeeded)
{
    // A field is quoted only when it holds a comma, quote or newline, and inner quotes are
    // doubled; null becomes an empty field.
    const struct {
        Value value;
        const char *csv;
    } cases[] = {
        {Value{}, ""},
        {std::string("plain"), "plain"},
        {std::string("a,b"), "\"a,b\""},
        {std::string("say \"hi\""), "\"say \"\"hi\"\"\""},
        {std::string("two\nlines"), "\"two\nlines\""},
        {false, "false"},
        {2.5, "2.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tool::csvValue(c.value), c.csv);
}

TEST(Tool, ListsUserTablesOneALine)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const ToolRun run = runTool({"tables", fixtures::file("testV2000.mdb").string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Table1\nTable2\nTable3\nTable4\n");
}

TEST(Tool, ExportsJsonWithTypedValuesInColumnOrder)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const ToolRun run = runTool({"export", fixtures::file("testV2000.mdb").string(), "Table1", "--format", "json"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_NE(run.out.find(R"({"A":"abcdefg","B":"hijklmnop","C":2,"D":222,"E":333333333,"F":444.555,)"
                           R"("G":"1974-09-21 00:00:00","H":"3.5000","I":true})"),
              std::string::npos)
        << run.out;
    const ToolRun empty = runTool({"export", fixtures::file("testV2000.mdb").string(), "Table3", "--format", "json"});
    EXPECT_EQ(empty.out, "[]\n");
}

TEST(Tool, ExportsCsvWithAHeaderLine)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const ToolRun run = runTool({"export", fixtures::file("testV2000.mdb").string(), "Table1"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // rfind at position 0 checks that the output starts with the header line. CSV lines end in
    // CRLF, unlike the LF-terminated lines of the tables command.
    EXPECT_EQ(run.out.rfind("A,B,C,D,E,F,G,H,I\r\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("abcdefg,hijklmnop,2,222,333333333,444.555,1974-09-21 00:00:00,3.5000,true\r\n"),
              std::string::npos);
}

TEST(Tool, PrintsSchemaAsAccessSql)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const ToolRun run = runTool({"schema", fixtures::file("indexTestV2000.mdb").string(), "Table3"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("CREATE TABLE [Table3] (\n  [id] LONG,\n  [data] TEXT(50)\n);"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CREATE INDEX [PrimaryKey] ON [Table3] ([id]) WITH PRIMARY;"), std::string::npos) << run.out;
}

TEST(Tool, ReportsWrongUseAndFailuresWithExitCodes)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const std::string file = fixtures::file("testV2000.mdb").string();
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"tables"}, 2, "usage: accessdb tables FILE"},
        {{"export", file, "Table1", "--format", "xml"}, 2, "usage: accessdb export"},
        {{"export", file, "NoSuchTable"}, 1, "no table named \"NoSuchTable\""},
        {{"tables", "/nonexistent/x.mdb"}, 1, "/nonexistent/x.mdb: cannot open"},
    };
    // Each case checks only that the message appears somewhere in run.out, so extra text around it
    // does not fail the test.
    for (const auto &c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}
