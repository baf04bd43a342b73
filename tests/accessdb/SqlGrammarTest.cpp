// Parsing Access SQL: what is accepted, and where a syntax error is reported.
#include "sql/SqlLexer.h"
#include "sql/SqlParser.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

using namespace accessdb;
using namespace accessdb::sql;

namespace {

// Returns the parse error's message, or an empty string when the statement parses, so an
// unexpected success shows up as "".
std::string errorOf(const std::string &sql)
{
    try {
        parseStatement(sql);
    } catch (const Error &error) {
        return error.what();
    }
    return "";
}

// Covers bracketed and spaced names, both string quotes, line and block comments, :name and ?
// parameters, CR LF whitespace and a trailing semicolon.
TEST(SqlGrammarTest, AcceptsTheStatementsOfAccessSql)
{
    const char *statements[] = {
        "select * from t",
        "SELECT DISTINCT TOP 10 PERCENT a AS x, [b c] y, t.* FROM [my table] AS t ORDER BY a DESC, 2",
        "select a from (select a from t) q where a in (1, 2) and not exists (select 1 from u where u.a = q.a)",
        "select a.x, b.y from (a inner join b on a.id = b.id) left outer join c on c.id = b.id",
        "select count(*), sum(x), avg(x), min(x), max(x), first(x), last(x) from t group by y having count(*) > 1",
        "select * from t where d between #1/31/2024# and #2024-12-31 13:00:00# or n is not null",
        "select * from t where name like 'A*' and name not like '[!x]?#' and x not between 1 and 2",
        "select iif(a > 1, 'big', \"small\"), -a ^ 2, a mod 3, a \\ 2, a & 'x' from t -- trailing comment",
        "select /* inline */ a from t;",
        "select * from t where a = :key and b = ? and c = true and d = false and e = null",
        "insert into [T] ([a],[b]) \r\n  values (:a,:b) ",
        "insert into t select * from u where x = 1",
        "update [T] set [a]=:a,[b]=:b\r\nwhere [id]=:id ",
        "delete from [T]",
        "delete * from t where a = 1",
        "create table [Orders] (\r\n[id] integer not null ,\r\n[name] varchar(50),\r\nCONSTRAINT pk_Orders PRIMARY KEY([id])\r\n)",
        "create table t (a counter primary key, b text(20) not null unique, c decimal(10,2) default 0)",
        "create unique index ix on t (a asc, b desc) with disallow null",
        "create index ix on t (a) with primary",
        "drop table t",
        "drop index ix on t",
        "alter table t add column c memo",
    };
    // Checks only that parsing succeeds, not the tree it builds.
    for (const char *sql : statements)
        EXPECT_NO_THROW(parseStatement(sql)) << sql;
}

// Positions count from 1: "select * from" is 13 characters, so the missing table name is reported
// at 14, and in "delete from t where a = 1 b" the b is character 27.
TEST(SqlGrammarTest, SyntaxErrorsNameTheirPosition)
{
    struct Case {
        const char *sql;
        const char *message;
    };
    const Case cases[] = {
        // Not Access SQL: the program falls back to DELETE when this fails.
        {"truncate table t", "syntax error at position 1: a statement cannot begin with \"truncate\""},
        {"select * from", "syntax error at position 14: table name expected instead of the end of the statement"},
        {"select 'abc from t", "syntax error at position 8: unterminated string"},
        {"select [a from t", "syntax error at position 8: unterminated name in brackets"},
        {"select a,, b from t", "syntax error at position 10: an expression expected instead of \",\""},
        {"select #2024-13-01# from t", "syntax error at position 8: invalid date literal #2024-13-01#"},
        {"delete from t where a = 1 b", "syntax error at position 27: unexpected \"b\" after the end of the statement"},
        {"select a from t /* open", "syntax error at position 17: unterminated comment"},
        {"create table t ()", "syntax error at position 17: column name expected instead of \")\""},
        {"select a from t where x = :", "syntax error at position 27: parameter name expected after \":\""},
        {"select sum(*) from t", "syntax error at position 8: only Count takes *"},
        {"select 12abc from t", "syntax error at position 8: malformed number"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf(c.sql), c.message) << c.sql;
}

// Names match without regard to case, so :Key and :KEY are one parameter keeping the first
// spelling; each ? gets its own unnamed entry, in order of first appearance.
TEST(SqlGrammarTest, NamedParametersAreOneParameterPerNameAndEachQuestionMarkItsOwn)
{
    const auto parsed = parseStatement("select * from t where a = :Key or b = :KEY or c = ? or d = ? or e = :other");
    ASSERT_EQ(parsed.parameters.size(), 4u);
    EXPECT_EQ(parsed.parameters[0].name, "Key");
    EXPECT_EQ(parsed.parameters[1].name, "");
    EXPECT_EQ(parsed.parameters[2].name, "");
    EXPECT_EQ(parsed.parameters[3].name, "other");
}

// Two spaces of padding check that whitespace is not part of the token and that token positions
// count from 0, unlike the 1-based positions in syntax error messages.
TEST(SqlGrammarTest, TokensKeepQuotedTextAndPositions)
{
    struct Case {
        const char *text;
        TokenKind kind;
        const char *tokenText;
    };
    // A doubled quote inside a string is one quote; brackets and backquotes both yield Quoted,
    // without their delimiters.
    const Case cases[] = {
        {"'it''s'", TokenKind::String, "it's"},
        {"\"say \"\"hi\"\"\"", TokenKind::String, "say \"hi\""},
        {"[Order Details]", TokenKind::Quoted, "Order Details"},
        {"`back quoted`", TokenKind::Quoted, "back quoted"},
        {"#3/31/2024 1:05 PM#", TokenKind::Date, "3/31/2024 1:05 PM"},
        {":param_1", TokenKind::Parameter, "param_1"},
        {"1.5e3", TokenKind::Number, "1.5e3"},
        {".5", TokenKind::Number, ".5"},
        {"<>", TokenKind::Symbol, "<>"},
        {"Größe", TokenKind::Word, "Größe"},
    };
    for (const Case &c : cases) {
        const auto tokens = tokenize(std::string("  ") + c.text + "  ");
        ASSERT_EQ(tokens.size(), 2u) << c.text;
        EXPECT_EQ(tokens[0].kind, c.kind) << c.text;
        EXPECT_EQ(tokens[0].text, c.tokenText) << c.text;
        EXPECT_EQ(tokens[0].position, 2u) << c.text;
    }
}

TEST(SqlGrammarTest, OperatorPrecedenceFollowsAccess)
{
    // -2^2 is -(2^2); & binds looser than +; NOT looser than comparison; AND before OR.
    const auto parsed = parseStatement("select -2^2, 1 + 2 & 3, not a = b, a or b and c from t");
    // std::get throws if the statement did not parse as a SELECT.
    const auto &items = std::get<SelectStatement>(parsed.statement).items;
    EXPECT_EQ(items[0].expr->op, "-");
    EXPECT_EQ(items[0].expr->args[0]->op, "^");
    EXPECT_EQ(items[1].expr->op, "&");
    // 1 + 2 & 3 is (1 + 2) & 3.
    EXPECT_EQ(items[1].expr->args[0]->op, "+");
    EXPECT_EQ(items[2].expr->op, "NOT");
    EXPECT_EQ(items[2].expr->args[0]->op, "=");
    EXPECT_EQ(items[3].expr->op, "OR");
    // The AND sits under the OR as its right operand: a or (b and c).
    EXPECT_EQ(items[3].expr->args[1]->op, "AND");
}

} // namespace
