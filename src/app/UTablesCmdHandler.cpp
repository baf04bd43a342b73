/*
 * Turns the tables= action into an ordinary session run. Run checks the factories and options,
 * resolves the requested names against the source's tables and drops names the session format
 * cannot hold. It writes a TableSetToTableSet session with both logon sections to a temporary or
 * saved file, then runs it through TConvertSessionCmdHandler with the same factories.
 * PrepareAccessFile is separate and static: it makes sure the destination file exists.
 */
#include "app/UTablesCmdHandler.h"

#include "app/UConvertSessionCmdHandler.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UAccessCreator.h"
#include "log/ULogger.h"
#include "session/UConvertSessionObjectFactory.h"
#include "util/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString SessionExtension = QStringLiteral("ula");

// The logon argument of the Access side: its own name first, then the plain one.
QString ParamOf(const StringList &Params, const QString &Name, const QString &Fallback)
{
    // The side's own name wins: with access_database=a.accdb and database=b.mdb the result is
    // "a.accdb"; when neither is given the result is empty.
    const int own = Params.indexOfName(Name);
    if (own >= 0)
        return Params.valueFromIndex(own).trimmed();
    const int plain = Params.indexOfName(Fallback);
    return plain >= 0 ? Params.valueFromIndex(plain).trimmed() : QString();
}

// The item list of a session stores "<checked>;<source>;<destination>" joined by "|".
bool FitsTableMap(const QString &Table)
{
    // A name holding either separator would be read back as the wrong fields: "-1;A;B;To Be
    // Created" gives source "A" and destination "B".
    return !Table.contains(QLatin1Char(';')) && !Table.contains(QLatin1Char('|'));
}

} // namespace

TTablesCmdHandler::TTablesCmdHandler(TConvertSessionObjectFactory *SessionFactory, TLogger *Logger)
    : FSessionFactory(SessionFactory), FLogger(Logger)
{
}

bool TTablesCmdHandler::CheckOptions(const QString &LoadType, const QString &SaveSession, TLogger *Logger)
{
    // An empty load type passes here as Append; only a text that matches none of the four fails.
    if (NormalLoadType(LoadType).isEmpty()) {
        Logger->Error(QStringLiteral("tables: unknown loadtype ") + LoadType
                      + QStringLiteral(", use append, replace, update or upsert."));
        return false;
    }
    // The suffix is compared exactly, so "job.ula" passes and "job.ULA" or "job" is refused.
    if (!SaveSession.isEmpty() && QFileInfo(SaveSession).suffix() != SessionExtension) {
        Logger->Error(QStringLiteral("tables: save_session must name a .ula file: ") + SaveSession);
        return false;
    }
    return true;
}

bool TTablesCmdHandler::PrepareAccessFile(const StringList &Params, TLogger *Logger)
{
    const QString file = ParamOf(Params, QStringLiteral("access_database"), QStringLiteral("database"));
    if (file.isEmpty()) {
        Logger->Error(QStringLiteral("tables: no Access file named, give access_database=FILE.mdb or FILE.accdb."));
        return false;
    }
    const QFileInfo info(file);
    // An existing file is accepted whatever its extension; the folder and extension checks only
    // guard creating a new one.
    if (info.exists())
        return true;
    if (!info.absoluteDir().exists()) {
        Logger->Error(QStringLiteral("tables: the folder of the Access file does not exist: ") + info.absolutePath());
        return false;
    }
    // Lower-cased, so "Data.MDB" is accepted.
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("mdb") && suffix != QLatin1String("accdb")) {
        Logger->Error(QStringLiteral("tables: the Access file must end in .mdb or .accdb: ") + file);
        return false;
    }
    try {
        TAccessCreator creator;
        creator.FileName = file;
        // User name and password follow the same own-name-first rule as the file name.
        creator.UserName = ParamOf(Params, QStringLiteral("access_username"), QStringLiteral("username"));
        creator.Password = ParamOf(Params, QStringLiteral("access_password"), QStringLiteral("password"));
        creator.CreateDatabase();
    } catch (const Exception &error) {
        Logger->Error(QStringLiteral("tables: cannot create the Access file: ") + error.message());
        return false;
    }
    Logger->Info(QStringLiteral("tables: created the Access file ") + file);
    return true;
}

QString TTablesCmdHandler::NormalLoadType(const QString &LoadType)
{
    // Both trimming steps let " upsert " give "Upsert"; "merge" gives an empty string, which
    // callers treat as unknown.
    if (LoadType.trimmed().isEmpty())
        return QStringLiteral("Append");
    for (const char *known : {"Append", "Replace", "Update", "Upsert"}) {
        if (LoadType.trimmed().compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    }
    return {};
}

QString TTablesCmdHandler::SessionText(const QStringList &Tables, const QString &LoadType)
{
    QStringList maps;
    // Every table is checked (-1) and mapped to "To Be Created"; with Customers and Orders the
    // value is "-1;Customers;To Be Created|-1;Orders;To Be Created".
    for (const QString &table : Tables)
        maps.append(QStringLiteral("-1;") + table + QStringLiteral(";To Be Created"));
    const QString crlf = QStringLiteral("\r\n");
    // Lines end in CRLF, and SelectedItems lists the same names as comma text.
    return QStringLiteral("[Load]") + crlf + QStringLiteral("ConvertType=TableSetToTableSet") + crlf
           + QStringLiteral("SourceType=TableSet") + crlf + QStringLiteral("DestType=TableSet") + crlf
           + QStringLiteral("SourceSchema=") + crlf + QStringLiteral("ShowViews=0") + crlf
           + QStringLiteral("SelectedItems=") + StringList(Tables).commaText() + crlf + QStringLiteral("DestSchema=") + crlf
           + QStringLiteral("LoadType=") + LoadType + crlf + QStringLiteral("TableMaps=") + maps.join(QLatin1Char('|'))
           + crlf + QStringLiteral("FieldsMaps=") + crlf + QStringLiteral("ErrorsToAllow=0") + crlf;
}

QStringList TTablesCmdHandler::ResolveTables(const QString &Tables, bool &AllFound) const
{
    // The dictionary is asked with an empty schema; "*" returns its whole list unchanged.
    const QStringList existing = FSourceDBFactory->GetDictionary()->GetTables(QString());
    if (Tables.trimmed() == QLatin1String("*"))
        return existing;
    StringList named;
    named.setCommaText(Tables);
    QStringList resolved;
    for (const QString &name : named) {
        const QString wanted = name.trimmed();
        if (wanted.isEmpty())
            continue;
        // Matching ignores case and keeps the source's spelling, so "orders,ORDERS" resolves once,
        // as the source names it.
        const auto found = std::find_if(existing.begin(), existing.end(), [&](const QString &table) {
            return table.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (found == existing.end()) {
            FLogger->Error(QStringLiteral("tables: the source has no table ") + wanted);
            // AllFound is only ever cleared here, so the caller must start it at true; the
            // remaining names are still resolved.
            AllFound = false;
        }
        else if (!resolved.contains(*found))
            resolved.append(*found);
    }
    return resolved;
}

void TTablesCmdHandler::WriteSession(const QString &FileName, const QStringList &Tables, const QString &LoadType) const
{
    QFile file(FileName);
    // The open truncates, so an existing session file of that name is replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(SessionText(Tables, LoadType).toUtf8()) < 0 || !file.flush())
        throw Exception(QStringLiteral("tables: cannot write the session file ") + FileName + QStringLiteral(": ")
                        + file.errorString());
    // Closed before the logon options write their sections into the same file; written first,
    // those sections would be wiped by the truncating open above.
    file.close();
    FSourceDBFactory->GetLogon()->GetLogonOption()->SaveToIni(FileName, QStringLiteral("SourceDB"));
    FDestDBFactory->GetLogon()->GetLogonOption()->SaveToIni(FileName, QStringLiteral("TargetDB"));
}

bool TTablesCmdHandler::Run(const QString &Tables, const QString &LoadType, const QString &SaveSession,
                            const QString &LogFile)
{
    // Both database factories are needed to resolve tables and to save the logon sections.
    if (FSourceDBFactory == nullptr || FDestDBFactory == nullptr) {
        FLogger->Error(QStringLiteral("tables: both a SQLite source and an Access destination are needed."));
        return false;
    }
    const QString loadType = NormalLoadType(LoadType);
    // The text as given is checked, so the logged error shows what the user typed.
    if (!CheckOptions(LoadType, SaveSession, FLogger))
        return false;
    try {
        // A named table that cannot be converted fails the run, but not the others' conversion.
        bool allConvertible = true;
        QStringList tables;
        for (const QString &table : ResolveTables(Tables, allConvertible)) {
            if (FitsTableMap(table)) {
                tables.append(table);
            } else {
                FLogger->Error(QStringLiteral("tables: a table name with \";\" or \"|\" cannot be converted: ") + table);
                allConvertible = false;
            }
        }
        // Reached when every name was unknown or refused, or when the source has no tables for
        // "*".
        if (tables.isEmpty()) {
            FLogger->Error(QStringLiteral("tables: no table to convert."));
            return false;
        }
        // Created even for a saved session, but checked and used only without one. It and the file
        // in it are removed when the try block ends, after the handler has finished.
        QTemporaryDir temporary;
        QString sessionFile = SaveSession;
        if (sessionFile.isEmpty()) {
            if (!temporary.isValid())
                throw Exception(QStringLiteral("tables: cannot make a temporary folder: ") + temporary.errorString());
            sessionFile = temporary.filePath(QStringLiteral("tables.") + SessionExtension);
        }
        WriteSession(sessionFile, tables, loadType);
        if (!SaveSession.isEmpty())
            FLogger->Info(QStringLiteral("tables: session saved as ") + SaveSession);
        TConvertSessionCmdHandler handler(FSessionFactory);
        handler.SetConvertObjectFactories(FSourceConvertFactory, FDestConvertFactory);
        handler.SetDBObjectFactories(FSourceDBFactory, FDestDBFactory);
        handler.SetLogToStdErr(FLogToStdErr);
        // A skipped or unknown table makes the result false even when the handler converted the
        // others.
        return handler.Run(sessionFile, LogFile) && allConvertible;
    } catch (const Exception &error) {
        // Exceptions raised while resolving, writing or running are logged here rather than passed
        // on to the caller.
        FLogger->Error(error.message());
    }
    return false;
}
