#include "SqliteSession.h"

#include "../Connection.h"
#include "../Params.h"
#include "SqliteMetaData.h"
#include "SqliteStatement.h"
#include "util/Exception.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace dbc {

namespace {

// How long a statement waits for another process's lock before it fails with "database is
// locked"; a source database may be in use by the program that fills it.
constexpr int BusyTimeoutMs = 5000;

const QString MemoryDatabase = QStringLiteral(":memory:");

void refuseEncryption(const Connection &connection)
{
    const QString algorithm = connection.specificOptions().value(QStringLiteral("EncryptionAlgorithm")).trimmed();
    if (!algorithm.isEmpty())
        throw Exception(QStringLiteral("Encryption algorithm \"%1\" is not supported: the SQLite library of "
                                       "this build has no encryption, so encrypted databases cannot be opened")
                            .arg(algorithm));
    if (!connection.specificOptions().value(QStringLiteral("EncryptionKey")).isEmpty())
        throw Exception(QStringLiteral("An encryption key was given, but the SQLite library of this build has no "
                                       "encryption, so encrypted databases cannot be opened"));
}

QString databasePath(const Connection &connection)
{
    const QString database = connection.database().trimmed();
    if (database.isEmpty())
        throw Exception(QStringLiteral("No SQLite database file given"));
    if (database == MemoryDatabase)
        return database;
    // An absolute path can never be taken for a "file:" URI.
    const QString path = QDir::cleanPath(QFileInfo(database).absoluteFilePath());
    const bool create = connection.specificOptionIsTrue(QStringLiteral("ForceCreateDatabase"));
    if (!create && !QFileInfo::exists(path))
        throw Exception(QStringLiteral("SQLite database file not found: ") + path);
    return path;
}

} // namespace

std::unique_ptr<SqliteSession> SqliteSession::open(const Connection &connection)
{
    refuseEncryption(connection);
    const QString path = databasePath(connection);
    int flags = SQLITE_OPEN_READWRITE;
    if (connection.specificOptionIsTrue(QStringLiteral("ForceCreateDatabase")))
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw Exception(QStringLiteral("Can not open SQLite database %1: %2").arg(path, message));
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    SqliteTypeMap typeMap(connection.specificOptionIsTrue(QStringLiteral("UseUnicode")),
                          connection.specificOptionIsTrue(QStringLiteral("NativeDate")));
    std::unique_ptr<SqliteSession> session(new SqliteSession(db, connection.database(), typeMap));
    // SQLite reads the file lazily; reading the schema now tells a non-database at once.
    try {
        session->exec("SELECT count(*) FROM sqlite_master");
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Can not open SQLite database %1: it is not a SQLite database or it is "
                                       "encrypted (%2)")
                            .arg(path, e.message()));
    }
    return session;
}

SqliteSession::SqliteSession(sqlite3 *db, QString catalog, SqliteTypeMap typeMap)
    : m_db(db), m_catalog(std::move(catalog)), m_typeMap(typeMap)
{
}

SqliteSession::~SqliteSession()
{
    sqlite3_close_v2(m_db);
}

QString SqliteSession::serverVersion() const
{
    return QString::fromLatin1(sqlite3_libversion());
}

void SqliteSession::startTransaction()
{
    exec("BEGIN");
}

void SqliteSession::commit()
{
    exec("COMMIT");
}

void SqliteSession::rollback()
{
    exec("ROLLBACK");
}

bool SqliteSession::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

std::unique_ptr<ProviderStatement> SqliteSession::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(m_db, sql, m_typeMap);
}

RowSet SqliteSession::metaData(const QString &kind, const StringList &restrictions)
{
    return SqliteMetaData(*this, m_catalog).answer(kind, restrictions);
}

QList<QVariantList> SqliteSession::select(const QString &sql, const QVariantList &values)
{
    SqliteStatement statement(m_db, sql, m_typeMap);
    statement.bindPositional(values);
    statement.execute();
    QList<QVariantList> rows;
    QVector<QVariant> row;
    while (statement.fetch(row))
        rows.append(QVariantList(row.begin(), row.end()));
    return rows;
}

void SqliteSession::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw Exception(message);
    }
}

} // namespace dbc
