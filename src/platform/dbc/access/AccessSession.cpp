/*
 * Opens an Access file as a session and routes its work to the engine. open checks the
 * DriverVersion option, the file and the database password before building the session around a
 * reader. prepare serves recognised whole-table reads from the table definition and sends
 * everything else to the engine's SQL. Transaction calls drive a writer opened on first use; once
 * it exists, reader() and readerVersion() follow the writer's current database. engineCall turns
 * engine errors into the layer's Exception.
 */
#include "AccessSession.h"

#include "../Connection.h"
#include "AccessMetaData.h"
#include "AccessSelect.h"
#include "AccessSqlStatement.h"
#include "AccessTableStatement.h"
#include "util/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Writer.h>

#include <filesystem>

namespace dbc {

namespace {

void checkDriverVersion(const Connection &connection)
{
    const QString version = connection.specificOptions().value(QStringLiteral("DriverVersion")).trimmed();
    // Both drivers the option chooses between read .mdb and .accdb alike with this engine.
    if (!version.isEmpty() && version.compare(QLatin1String("dvAccdb"), Qt::CaseInsensitive) != 0
        && version.compare(QLatin1String("dvAuto"), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("Unknown DriverVersion: ") + version);
}

std::filesystem::path toPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    // Elsewhere the path goes through Qt's file-name encoding to bytes.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

template <typename F>
void engineCall(F &&call)
{
    try {
        call();
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

} // namespace

std::unique_ptr<AccessSession> AccessSession::open(const Connection &connection)
{
    checkDriverVersion(connection);
    const QString database = connection.database().trimmed();
    if (database.isEmpty())
        throw Exception(QStringLiteral("No Access database file given"));
    // A relative name resolves against the current directory; the catalog later receives the name
    // exactly as given, untrimmed.
    const QString path = QDir::cleanPath(QFileInfo(database).absoluteFilePath());
    if (!QFileInfo::exists(path))
        throw Exception(QStringLiteral("Access database file not found: ") + path);
    std::shared_ptr<const accessdb::Database> opened;
    try {
        opened = accessdb::Database::open(toPath(path));
    } catch (const accessdb::Error &e) {
        throw Exception(QStringLiteral("Can not open Access database %1: %2").arg(path, QString::fromStdString(e.what())));
    }
    const QString password = QString::fromStdString(opened->info().password);
    // A file without a password opens whatever connection password is given.
    if (!password.isEmpty() && password != connection.password())
        throw Exception(QStringLiteral("Not a valid password."));
    const bool unicode = connection.specificOptionIsTrue(QStringLiteral("UseUnicode"));
    return std::unique_ptr<AccessSession>(
        new AccessSession(toPath(path), std::move(opened), connection.database(), unicode));
}

AccessSession::AccessSession(std::filesystem::path path, std::shared_ptr<const accessdb::Database> reader,
                             QString catalog, bool unicode)
    : m_path(std::move(path)), m_reader(std::move(reader)), m_catalog(std::move(catalog)), m_typeMap(unicode)
{
}

AccessSession::~AccessSession() = default;

QString AccessSession::serverVersion() const
{
    const std::string_view name = reader()->format().name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

accessdb::Writer &AccessSession::writer()
{
    if (!m_writer)
        engineCall([&] { m_writer = accessdb::Writer::open(m_path); });
    return *m_writer;
}

void AccessSession::startTransaction()
{
    if (m_inTransaction)
        throw Exception(QStringLiteral("A transaction is already active"));
    // Opening the writer first means a file that cannot be written fails here, before
    // m_inTransaction is set.
    writer();
    m_inTransaction = true;
}

void AccessSession::commit()
{
    if (!m_inTransaction)
        throw Exception(QStringLiteral("Cannot commit: no transaction is active"));
    // A failed commit leaves the transaction open for the caller's rollback().
    engineCall([&] { m_writer->commit(); });
    m_inTransaction = false;
}

void AccessSession::commitRetaining()
{
    if (!m_inTransaction)
        throw Exception(QStringLiteral("Cannot commit: no transaction is active"));
    // The transaction stays open afterwards.
    engineCall([&] { m_writer->commitInBackground(); });
}

void AccessSession::rollback()
{
    if (!m_inTransaction)
        throw Exception(QStringLiteral("Cannot roll back: no transaction is active"));
    // Cleared before the engine call, so a failed rollback still ends the transaction on the
    // session's side.
    m_inTransaction = false;
    engineCall([&] { m_writer->rollback(); });
}

void AccessSession::changed()
{
    // Inside a transaction the change waits for commit or rollback.
    if (m_inTransaction)
        return;
    try {
        // m_writer is dereferenced, so this must follow a statement that has opened the writer.
        engineCall([&] { m_writer->commit(); });
    } catch (...) {
        // Otherwise the failed statement's changes would ride along with the next commit.
        m_writer->rollback();
        throw;
    }
}

std::shared_ptr<const accessdb::Database> AccessSession::reader() const
{
    // Const but may replace m_reader and bump the version, which is why those members are mutable.
    followWriter();
    return m_reader;
}

quint64 AccessSession::readerVersion() const
{
    followWriter();
    return m_readerVersion;
}

// Once the writer is open the file changes in place, so reads go through the writer's pages:
// its reader is replaced when tables change, and statements then plan again.
void AccessSession::followWriter() const
{
    if (!m_writer)
        return;
    std::shared_ptr<const accessdb::Database> current;
    engineCall([&] { current = m_writer->database(); });
    // Compared by pointer: while the writer hands back the same database object, the version
    // stays; for example, the first call after the writer opens may move it from 0 to 1.
    if (current != m_reader) {
        m_reader = std::move(current);
        ++m_readerVersion;
    }
}

std::unique_ptr<ProviderStatement> AccessSession::prepare(const QString &sql)
{
    // Whole-table reads keep the table's column types, which the engine's result sets do not
    // carry (a read "where 1=0" has no row to tell them).
    auto select = AccessSelect::parse(sql);
    // A parsed read whose table the reader does not find goes to the engine's SQL path instead.
    if (select && reader()->findTable(select->table.toStdString()))
        return std::make_unique<AccessTableStatement>(*this, std::move(*select), m_typeMap);
    return std::make_unique<AccessSqlStatement>(*this, sql, m_typeMap);
}

RowSet AccessSession::metaData(const QString &kind, const StringList &restrictions)
{
    try {
        // Only the TABLE_NAME restriction is passed on, and each call builds its answer against
        // the current reader.
        return AccessMetaData(*reader(), m_catalog).answer(kind, restrictions.value(QStringLiteral("TABLE_NAME")));
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

} // namespace dbc
