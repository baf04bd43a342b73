// Kind names, provider names and the names under which logons are remembered.
#include "db/UDBUtil.h"

#include <gtest/gtest.h>

// Known spellings map to kind names, without regard to case or extra words. For example "SQLite3
// file" gives "Sqlite" and "dbf" gives "DBF". The fragments are tried in a fixed order, unknown
// names such as "Oracle" come back unchanged, and an empty name stays empty.
TEST(DBUtil, NormalizeDBTypeName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Sqlite"), QStringLiteral("Sqlite")},
        {QStringLiteral("SQLite"), QStringLiteral("Sqlite")},
        {QStringLiteral("SQLite3 file"), QStringLiteral("Sqlite")},
        {QStringLiteral("Access"), QStringLiteral("Access")},
        {QStringLiteral("PostgreSQL"), QStringLiteral("Postgres")},
        {QStringLiteral("SQL Server"), QStringLiteral("MsSql")},
        {QStringLiteral("MySQL"), QStringLiteral("Mysql")},
        {QStringLiteral("dbf"), QStringLiteral("DBF")},
        // Tested in order: "postgres" wins over "mysql".
        {QStringLiteral("postgres-mysql"), QStringLiteral("Postgres")},
        {QStringLiteral("Oracle"), QStringLiteral("Oracle")},
        {QString(), QString()},
    };
    for (const auto &[name, kind] : cases)
        EXPECT_EQ(NormalizeDBTypeName(name), kind) << name.toStdString();
}

// Each kind maps to the provider name its connection uses. The lookup is case-sensitive: "sqlite"
// is not a kind and comes back unchanged. Normalising "SQLite" and asking again gives back
// "SQLite".
TEST(DBUtil, ProviderNames)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Sqlite"), QStringLiteral("SQLite")},
        {QStringLiteral("Access"), QStringLiteral("Access")},
        {QStringLiteral("MsSql"), QStringLiteral("SQL Server")},
        {QStringLiteral("Mysql"), QStringLiteral("MySQL")},
        {QStringLiteral("Postgres"), QStringLiteral("PostgreSQL")},
        {QStringLiteral("sqlite"), QStringLiteral("sqlite")},
    };
    for (const auto &[kind, provider] : cases)
        EXPECT_EQ(GetProviderName(kind), provider) << kind.toStdString();
    // The provider name of a connection, from either spelling of a kind.
    EXPECT_EQ(GetProviderName(NormalizeDBTypeName(QStringLiteral("SQLite"))),
              QStringLiteral("SQLite"));
}

// Short forms expand to kind names, and full kind names pass through as they are. The match is
// case-sensitive, so "mdb" is left alone while "Mdb" gives "Access".
TEST(DBUtil, ExpandShortKindName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("My"), QStringLiteral("Mysql")},
        {QStringLiteral("Ora"), QStringLiteral("Oracle")},
        {QStringLiteral("PG"), QStringLiteral("Postgres")},
        {QStringLiteral("Sql"), QStringLiteral("MsSql")},
        {QStringLiteral("Mdb"), QStringLiteral("Access")},
        {QStringLiteral("Sqlite"), QStringLiteral("Sqlite")},
        {QStringLiteral("Access"), QStringLiteral("Access")},
        {QStringLiteral("mdb"), QStringLiteral("mdb")},
    };
    for (const auto &[shortName, kind] : cases)
        EXPECT_EQ(ExpandShortKindName(shortName), kind) << shortName.toStdString();
}

// The name is built as an optional "user@", then "server:port:" with the port only when it is
// positive, then the database, and one trailing colon is dropped. For example ("u", "host", 5432,
// "db") gives "u@host:5432:db", and port -1 with database "d" gives "host:d".
TEST(DBUtil, ComposeConnectionName)
{
    struct Case {
        QString user, server;
        int port;
        QString database, name;
    };
    const Case cases[] = {
        {QString(), QString(), 0, QStringLiteral("/data/a.db"), QStringLiteral("/data/a.db")},
        {QStringLiteral("admin"), QString(), 0, QStringLiteral("C:\\x.mdb"),
         QStringLiteral("admin@C:\\x.mdb")},
        {QStringLiteral("u"), QStringLiteral("host"), 5432, QStringLiteral("db"),
         QStringLiteral("u@host:5432:db")},
        {QString(), QStringLiteral("host"), 0, QString(), QStringLiteral("host")},
        {QString(), QStringLiteral("host"), -1, QStringLiteral("d"), QStringLiteral("host:d")},
        // Only one trailing ":" is dropped.
        {QString(), QString(), 0, QStringLiteral("odd::"), QStringLiteral("odd:")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ComposeConnectionName(c.user, c.server, c.port, c.database), c.name);
}
