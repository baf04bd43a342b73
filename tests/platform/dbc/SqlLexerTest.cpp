/*
 * Checks the SQL lexer on sample texts: collecting ':name' parameters, finding and replacing
 * '&&name' macros, and cutting scripts into statements. All three skip quoted strings,
 * double-quoted and bracketed names, comments and '#...#' date literals, so a marker or semicolon
 * inside them counts for nothing.
 */
#include "platform/dbc/SqlLexer.h"

#include <gtest/gtest.h>

using dbc::SqlLexer;

TEST(SqlLexer, ParameterNamesComeFromCodeOnly)
{
    // Names come back in first-seen order, one per name regardless of case, in the spelling first
    // met (':x' then ':X' gives "x"); '::' is a cast, and an unterminated quote hides all that
    // follows.
    const struct {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"insert into t (a, b) values (:a, :B)", {"a", "B"}},
        {"select * from t where a = :x or b = :X or c = :y", {"x", "y"}},
        {"select ':notparam', \":nor\", [:this] from t where a = :real", {"real"}},
        {"select 1 -- :comment\n, :after /* :block */", {"after"}},
        {"select a::int, b from t where c = :p_1", {"p_1"}},
        {"select 'it''s :quoted' from t", {}},
        {"select * from t where d > #2024-01-31 12:30:00# and e = :e", {"e"}},
        {"select 1 # not a date\n, :x", {"x"}},
        {"select 'unterminated :x", {}},
        {"select 1", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlLexer::parameterNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

TEST(SqlLexer, MacrosAreFoundAndReplacedOutsideLiterals)
{
    // Macros inside a quoted string or a comment are neither listed nor replaced.
    const QString sql = QStringLiteral("select &&cols from &&table where x = '&&table' -- &&comment\n and &&COLS2");
    EXPECT_EQ(SqlLexer::macroNames(sql), (QStringList{"cols", "table", "COLS2"}));
    // Keys match macro names regardless of case ('TABLE' fills '&&table'); '&&COLS2' has no key
    // and stays as written.
    const QHash<QString, QString> values{{"TABLE", "orders"}, {"cols", "a, b"}};
    EXPECT_EQ(SqlLexer::replaceMacros(sql, values),
              QStringLiteral("select a, b from orders where x = '&&table' -- &&comment\n and &&COLS2"));
}

TEST(SqlLexer, ScriptsSplitAtSemicolonsInCode)
{
    // Statements come back trimmed and without semicolons; empty and comment-only pieces are
    // dropped, and a trigger's BEGIN...END body, CASE...END included, stays whole while 'begin
    // transaction' splits like any statement.
    const struct {
        const char *sql;
        QStringList statements;
    } cases[] = {
        {"create table t(a); insert into t values(1);\n\n select * from t", {"create table t(a)", "insert into t values(1)", "select * from t"}},
        {"insert into t values('a;b'); insert into [x;y] values(\"c;d\")", {"insert into t values('a;b')", "insert into [x;y] values(\"c;d\")"}},
        {"select 1; -- trailing comment; with semicolon\n", {"select 1"}},
        {";;  ; /* only a comment */ ;", {}},
        {"-- leading note\nselect 2", {"-- leading note\nselect 2"}},
        {"", {}},
        {"CREATE TRIGGER trg AFTER INSERT ON t BEGIN insert into log values(new.a); "
         "update c set n = CASE WHEN n > 0 THEN n + 1 ELSE 1 END; END; select 3",
         {"CREATE TRIGGER trg AFTER INSERT ON t BEGIN insert into log values(new.a); "
          "update c set n = CASE WHEN n > 0 THEN n + 1 ELSE 1 END; END",
          "select 3"}},
        {"create temp trigger tr before delete on t begin select raise(abort, 'no;'); end;", {"create temp trigger tr before delete on t begin select raise(abort, 'no;'); end"}},
        {"begin transaction; update t set a = 1; end", {"begin transaction", "update t set a = 1", "end"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlLexer::splitStatements(QString::fromUtf8(c.sql)), c.statements) << c.sql;
}
