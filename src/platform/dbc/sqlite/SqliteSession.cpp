#include "SqliteSession.h"

#include "../Connection.h"
#include "../Params.h"
#include "SqlCipherLibrary.h"
#include "SqliteCipher.h"
#include "SqliteMetaData.h"
#include "SqliteStatement.h"
#include "util/Exception.h"

#include <QDir>
#include <QFileInfo>

namespace dbc {

namespace {

// How long a statement waits for another process's lock before it fails with "database is
// locked"; a source database may be in use by the program that fills it.
constexpr int BusyTimeoutMs = 5000;

const QString MemoryDatabase = QStringLiteral(":memory:");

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

sqlite3 *openFile(const SqliteApi &api, const QString &path, bool create)
{
    // A connection is only ever used by the thread that opened it; without the connection's own
    // lock every value read no longer pays for taking and releasing it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3 *db = nullptr;
    const int rc = api.open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(api.errmsg(db)) : QString::fromUtf8(api.errstr(rc));
        api.close(db);
        throw Exception(QStringLiteral("Can not open SQLite database %1: %2").arg(path, message));
    }
    api.busy_timeout(db, BusyTimeoutMs);
    return db;
}

} // namespace

std::unique_ptr<SqliteSession> SqliteSession::open(const Connection &connection)
{
    // Checked before the file is touched: a refused cipher leaves no new empty file behind.
    const std::optional<SqliteCipher> cipher = SqliteCipher::fromConnection(connection);
    const SqliteApi &api = cipher ? cipher->library().api() : SqliteApi::linked();
    const QString path = databasePath(connection);
    const bool create = connection.specificOptionIsTrue(QStringLiteral("ForceCreateDatabase"));
    sqlite3 *db = openFile(api, path, create);
    SqliteTypeMap typeMap(connection.specificOptionIsTrue(QStringLiteral("UseUnicode")),
                          connection.specificOptionIsTrue(QStringLiteral("NativeDate")));
    std::unique_ptr<SqliteSession> session(new SqliteSession(api, db, connection.database(), typeMap));
    if (cipher) {
        try {
            cipher->apply(db);
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("Can not open SQLite database %1: %2").arg(path, e.message()));
        }
    }
    session->checkReadable(path, cipher ? &*cipher : nullptr);
    // An empty new database is written at once, so that the file holds its cipher from the
    // start instead of taking whichever key opens it next.
    if (cipher && create && session->select(QStringLiteral("PRAGMA page_count")).value(0).value(0).toLongLong() == 0)
        session->exec("PRAGMA user_version = 0");
    return session;
}

SqliteSession::SqliteSession(const SqliteApi &api, sqlite3 *db, QString catalog, SqliteTypeMap typeMap)
    : m_api(api), m_db(db), m_catalog(std::move(catalog)), m_typeMap(typeMap), m_interrupt(api, db)
{
}

void SqliteSession::checkReadable(const QString &path, const SqliteCipher *cipher)
{
    // SQLite reads the file lazily; reading the schema now tells a non-database, or a wrong key
    // or cipher (the first page fails its HMAC check), at once.
    try {
        exec("SELECT count(*) FROM sqlite_master");
    } catch (const Exception &e) {
        if (!cipher)
            throw Exception(QStringLiteral("Can not open SQLite database %1: it is not a SQLite database or it is "
                                           "encrypted (%2)")
                                .arg(path, e.message()));
        throw Exception(QStringLiteral("Can not open SQLite database %1 with encryption algorithm \"%2\": the key "
                                       "is wrong, the file was encrypted with another algorithm, or it is no "
                                       "encrypted SQLite database (%3)")
                            .arg(path, cipher->algorithm(), e.message()));
    }
}

SqliteSession::~SqliteSession()
{
    m_api.close_v2(m_db);
}

QString SqliteSession::serverVersion() const
{
    return QString::fromLatin1(m_api.libversion());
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
    return m_api.get_autocommit(m_db) == 0;
}

void SqliteSession::interrupt()
{
    m_interrupt.interrupt();
}

std::unique_ptr<ProviderStatement> SqliteSession::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(m_api, m_db, sql, m_typeMap, m_interrupt);
}

RowSet SqliteSession::metaData(const QString &kind, const StringList &restrictions)
{
    return SqliteMetaData(*this, m_catalog).answer(kind, restrictions);
}

QList<QVariantList> SqliteSession::select(const QString &sql, const QVariantList &values)
{
    SqliteStatement statement(m_api, m_db, sql, m_typeMap, m_interrupt);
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
    if (m_api.exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : m_api.errmsg(m_db));
        m_api.free(error);
        throw Exception(message);
    }
}

} // namespace dbc
