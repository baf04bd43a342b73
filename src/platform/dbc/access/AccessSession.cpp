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
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

std::unique_ptr<AccessSession> AccessSession::open(const Connection &connection)
{
    checkDriverVersion(connection);
    const QString database = connection.database().trimmed();
    if (database.isEmpty())
        throw Exception(QStringLiteral("No Access database file given"));
    const QString path = QDir::cleanPath(QFileInfo(database).absoluteFilePath());
    if (!QFileInfo::exists(path))
        throw Exception(QStringLiteral("Access database file not found: ") + path);
    std::unique_ptr<accessdb::Database> opened;
    try {
        opened = accessdb::Database::open(toPath(path));
    } catch (const accessdb::Error &e) {
        throw Exception(QStringLiteral("Can not open Access database %1: %2").arg(path, QString::fromStdString(e.what())));
    }
    const QString password = QString::fromStdString(opened->info().password);
    if (!password.isEmpty() && password != connection.password())
        throw Exception(QStringLiteral("Not a valid password."));
    const bool unicode = connection.specificOptionIsTrue(QStringLiteral("UseUnicode"));
    return std::unique_ptr<AccessSession>(new AccessSession(std::move(opened), connection.database(), unicode));
}

AccessSession::AccessSession(std::unique_ptr<accessdb::Database> database, QString catalog, bool unicode)
    : m_database(std::move(database)), m_catalog(std::move(catalog)), m_typeMap(unicode)
{
}

AccessSession::~AccessSession() = default;

QString AccessSession::serverVersion() const
{
    return QString::fromUtf8(m_database->format().name.data(), static_cast<qsizetype>(m_database->format().name.size()));
}

void AccessSession::refuseWriting()
{
    throw Exception(QStringLiteral("The Access provider of this build cannot write: the Access engine has no "
                                   "writer yet"));
}

void AccessSession::startTransaction()
{
    refuseWriting();
}

void AccessSession::commit()
{
    refuseWriting();
}

void AccessSession::rollback()
{
    refuseWriting();
}

std::unique_ptr<ProviderStatement> AccessSession::prepare(const QString &sql)
{
    // Whole-table reads keep the table's column types, which the engine's result sets do not
    // carry (a read "where 1=0" has no row to tell them).
    auto select = AccessSelect::parse(sql);
    if (select && m_database->findTable(select->table.toStdString()))
        return std::make_unique<AccessTableStatement>(*m_database, std::move(*select), m_typeMap);
    return std::make_unique<AccessSqlStatement>(*m_database, sql, m_typeMap);
}

RowSet AccessSession::metaData(const QString &kind, const StringList &restrictions)
{
    try {
        return AccessMetaData(*m_database, m_catalog).answer(kind, restrictions.value(QStringLiteral("TABLE_NAME")));
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

} // namespace dbc
