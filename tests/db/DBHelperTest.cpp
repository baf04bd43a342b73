// Dialect helpers of SQLite and Access: quoting, escaping, row limits, upsert text.
#include "db/access/UAccessDBHelper.h"
#include "db/sqlite/USqliteDBHelper.h"
#include "util/Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both helpers quote names with brackets, so the shared cases run against each of them through the
// TDBHelper base.
std::vector<std::unique_ptr<TDBHelper>> BracketHelpers()
{
    std::vector<std::unique_ptr<TDBHelper>> helpers;
    helpers.push_back(std::make_unique<TSqliteDBHelper>());
    helpers.push_back(std::make_unique<TAccessDBHelper>());
    return helpers;
}

} // namespace

TEST(DBHelper, BracketQuotingOfBothKinds)
{
    struct Case {
        QString name, quoted;
    };
    // The quoting rules shown: a name already in brackets is kept, a name with [ but no closing
    // bracket is returned as is, a ] inside is left unescaped, and an empty name becomes [].
    const Case cases[] = {
        {QStringLiteral("Order Details"), QStringLiteral("[Order Details]")},
        {QStringLiteral("[Already]"), QStringLiteral("[Already]")},
        {QStringLiteral("half[open"), QStringLiteral("half[open")},
        {QStringLiteral("a]b"), QStringLiteral("[a]b]")},
        {QString(), QStringLiteral("[]")},
    };
    for (const auto &helper : BracketHelpers()) {
        for (const Case &c : cases)
            EXPECT_EQ(helper->QuoteName(c.name), c.quoted) << helper->ClassName().toStdString();
    }
}

TEST(DBHelper, QualifiedNameKeepsTheTableNameAndSkipsEmptySchema)
{
    for (const auto &helper : BracketHelpers()) {
        // The table name is quoted with its blanks kept, while a blank schema is dropped and a
        // non-blank one is trimmed before quoting.
        EXPECT_EQ(helper->QualifiedName(QString(), QStringLiteral(" Orders ")),
                  QStringLiteral("[ Orders ]"));
        EXPECT_EQ(helper->QualifiedName(QStringLiteral("  "), QStringLiteral("Orders")),
                  QStringLiteral("[Orders]"));
        EXPECT_EQ(helper->QualifiedName(QStringLiteral(" main "), QStringLiteral("Orders")),
                  QStringLiteral("[main].[Orders]"));
        // QuoteNameList joins the quoted names with commas and no blanks; an empty list gives an
        // empty string.
        EXPECT_EQ(helper->QuoteNameList({QStringLiteral("a"), QStringLiteral("b c")}),
                  QStringLiteral("[a],[b c]"));
        EXPECT_EQ(helper->QuoteNameList({}), QString());
    }
}

TEST(DBHelper, SharedDefaults)
{
    for (const auto &helper : BracketHelpers()) {
        // Single quotes are doubled, so two quotes become four.
        EXPECT_EQ(helper->EscapeString(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
        EXPECT_EQ(helper->EscapeString(QStringLiteral("''")), QStringLiteral("''''"));
        EXPECT_TRUE(helper->UseTransaction());
        // Defaults both dialects share: transactions on, a commit count of 1000, :name parameters
        // whatever the second argument, and no date conversion function or test SQL.
        EXPECT_EQ(helper->GetCommitCount(), 1000);
        EXPECT_EQ(helper->GetParamText(QStringLiteral("p1"), QStringLiteral("yyyy")),
                  QStringLiteral(":p1"));
        EXPECT_EQ(helper->GetLobParamText(QStringLiteral("p2"), QString()), QStringLiteral(":p2"));
        EXPECT_FALSE(helper->UseStringToDateFunction());
        EXPECT_EQ(helper->GetStringToDateFunction(dbc::ftDateTime), QString());
        EXPECT_EQ(helper->GetTestSql(), QString());
        // CanCountRecords is true even with nullptr as its first argument.
        EXPECT_TRUE(helper->CanCountRecords(nullptr, QStringLiteral("select 1")));
    }
}

TEST(DBHelper, LobTypeNames)
{
    EXPECT_EQ(TSqliteDBHelper().GetBlobTypeName(), QStringLiteral("BLOB"));
    EXPECT_EQ(TSqliteDBHelper().GetClobTypeName(), QStringLiteral("CLOB"));
    EXPECT_EQ(TAccessDBHelper().GetBlobTypeName(), QStringLiteral("OLE Object"));
    EXPECT_EQ(TAccessDBHelper().GetClobTypeName(), QStringLiteral("Memo"));
}

TEST(DBHelper, LimitSql)
{
    struct Case {
        QString sql;
        int count;
        QString sqlite, access;
    };
    // SQLite appends limit N to the text as given, even after a semicolon. Access drops leading
    // blanks and gives only the first select a top N, leaving the nested one alone.
    const Case cases[] = {
        {QStringLiteral("select * from [T]"), 10, QStringLiteral("select * from [T] limit 10"),
         QStringLiteral("select top 10 * from [T]")},
        {QStringLiteral("select * from t;"), 5, QStringLiteral("select * from t; limit 5"),
         QStringLiteral("select top 5 * from t;")},
        // Only the lower-case word counts for Access.
        {QStringLiteral("SELECT a FROM t"), 3, QStringLiteral("SELECT a FROM t limit 3"),
         QStringLiteral("select top 3")},
        {QStringLiteral("  select a, (select 1) from t"), 1,
         QStringLiteral("  select a, (select 1) from t limit 1"),
         QStringLiteral("select top 1 a, (select 1) from t")},
    };
    const TSqliteDBHelper sqlite;
    const TAccessDBHelper access;
    for (const Case &c : cases) {
        EXPECT_EQ(sqlite.LimitSql(c.sql, c.count), c.sqlite);
        EXPECT_EQ(access.LimitSql(c.sql, c.count), c.access);
    }
}

TEST(DBHelper, SqliteUpsert)
{
    const TSqliteDBHelper helper;
    // The upsert is INSERT OR REPLACE with the table and columns quoted, the given parameter
    // texts, and CRLF before VALUES. The key column argument does not appear in the text.
    EXPECT_EQ(helper.GetUpsertSql(QString(), QStringLiteral("Order Details"),
                                  {QStringLiteral("OrderID"), QStringLiteral("Unit Price")},
                                  {QStringLiteral(":P0"), QStringLiteral(":P1")},
                                  QStringLiteral("OrderID")),
              QStringLiteral("INSERT OR REPLACE INTO [Order Details] ([OrderID],[Unit Price])\r\n"
                             "VALUES (:P0,:P1)"));
}

TEST(DBHelper, AccessRefusesUpsert)
{
    // Access has no upsert text, so GetUpsertSql throws Exception.
    EXPECT_THROW(TAccessDBHelper().GetUpsertSql(QString(), QStringLiteral("t"),
                                                {QStringLiteral("a")}, {QStringLiteral(":a")},
                                                QStringLiteral("a")),
                 Exception);
}
