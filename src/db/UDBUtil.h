// Database kind names and connection names shared by every database side.
#pragma once

#include <QString>

namespace dbc {
class Connection;
}


// The canonical kind name of a kind or provider name: "postgres", "sql server", "mysql",
// "sqlite" and "dbf" anywhere in the lower-cased name give "Postgres", "MsSql", "Mysql",
// "Sqlite" and "DBF" (tested in that order); any other name is returned unchanged.
QString NormalizeDBTypeName(const QString &name);

// The component layer's provider name of a canonical kind name ("Sqlite" gives "SQLite",
// "MsSql" "SQL Server", "Mysql" "MySQL", "Postgres" "PostgreSQL"); others unchanged.
QString GetProviderName(const QString &kind);

// The kind name behind a short form ("My", "Ora", "PG", "Sql", "Mdb"); others unchanged.
QString ExpandShortKindName(const QString &text);

// The name under which a logon is remembered and shown: user + "@" when there is a user,
// server + ":" when there is a server, port + ":" when the port is positive, then the database;
// one trailing ":" is dropped.
QString ComposeConnectionName(const QString &userName, const QString &server, int port,
                              const QString &database);

// ComposeConnectionName over the connection's user, server, port and database.
QString GetConnectionName(const dbc::Connection &connection);
