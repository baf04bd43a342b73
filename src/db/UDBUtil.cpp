/*
 * Maps between the program's kind names, the connection layer's provider names and short aliases,
 * and builds the display name under which a logon is remembered.
 */
#include "db/UDBUtil.h"

#include "platform/dbc/Connection.h"

#include <array>
#include <utility>

QString NormalizeDBTypeName(const QString &name)
{
    // Fragments are tried in order on the lowercased name and the first match wins. E.g.
    // "PostgreSQL" gives "Postgres", "SQL Server" gives "MsSql", and "Access" matches nothing and
    // is returned unchanged.
    static const std::array<std::pair<const char *, const char *>, 5> fragments{{
        {"postgres", "Postgres"},
        {"sql server", "MsSql"},
        {"mysql", "Mysql"},
        {"sqlite", "Sqlite"},
        {"dbf", "DBF"},
    }};
    const QString lower = name.toLower();
    for (const auto &[fragment, kind] : fragments) {
        if (lower.contains(QLatin1String(fragment)))
            return QString::fromLatin1(kind);
    }
    return name;
}

QString GetProviderName(const QString &kind)
{
    if (kind == QLatin1String("MsSql"))
        return QStringLiteral("SQL Server");
    if (kind == QLatin1String("Mysql"))
        return QStringLiteral("MySQL");
    if (kind == QLatin1String("Postgres"))
        return QStringLiteral("PostgreSQL");
    if (kind == QLatin1String("Sqlite"))
        return QStringLiteral("SQLite");
    // Kinds without a different provider name, such as "Access", pass through unchanged.
    return kind;
}

QString ExpandShortKindName(const QString &text)
{
    if (text == QLatin1String("My"))
        return QStringLiteral("Mysql");
    if (text == QLatin1String("Ora"))
        return QStringLiteral("Oracle");
    if (text == QLatin1String("PG"))
        return QStringLiteral("Postgres");
    if (text == QLatin1String("Sql"))
        return QStringLiteral("MsSql");
    if (text == QLatin1String("Mdb"))
        return QStringLiteral("Access");
    // Any other text, including names that are already full, is returned unchanged.
    return text;
}

QString ComposeConnectionName(const QString &userName, const QString &server, int port,
                              const QString &database)
{
    QString name;
    if (!userName.isEmpty())
        name += userName + QLatin1Char('@');
    if (!server.isEmpty())
        name += server + QLatin1Char(':');
    if (port > 0)
        name += QString::number(port) + QLatin1Char(':');
    name += database;
    // Only one trailing colon is dropped. E.g. user "sa", server "host", port 0 and an empty
    // database give "sa@host", while database "data.db" alone gives "data.db".
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

QString GetConnectionName(const dbc::Connection &connection)
{
    return ComposeConnectionName(connection.userName(), connection.server(), connection.port(),
                                 connection.database());
}
