/*
 * Carries out one command-line request against the database sides: it logs on, then runs one
 * action chosen by precedence, workspace, then session, then source_sql, dest_sql and sql, then
 * tables. Logon takes the sides' credentials either from the arguments or from the session file's
 * SourceDB and TargetDB sections, so the session name is read before logging on. Failures are
 * written to the run's logger and turn into a false result.
 */
#include "app/UDBConvertCmdLineProcessor.h"

#include "app/UConvertSessionCmdHandler.h"
#include "app/UMyIniFile.h"
#include "app/UTablesCmdHandler.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "log/ULogger.h"
#include "session/UConvertSessionObjectFactory.h"
#include "util/Exception.h"

#include <QFile>
#include <QFileInfo>

bool TDBConvertCmdLineProcessor::DoExecute()
{
    // Read first: Logon looks for the SourceDB and TargetDB sections in this file.
    FSessionFile = ParamValue(QStringLiteral("session"));
    // The tables action makes its Access file when missing, which the logon then opens.
    const bool tablesAction = IsTablesAction();
    // A tables run with bad options or an Access file that cannot be prepared stops before any
    // logon is tried.
    if (tablesAction
        && !(TTablesCmdHandler::CheckOptions(ParamValue(QStringLiteral("loadtype")), ParamValue(QStringLiteral("save_session")), FLogger)
             && TTablesCmdHandler::PrepareAccessFile(GetParams(), FLogger)))
        return false;
    if (!Logon())
        return false;
    FWorkspaceFile = ParamValue(QStringLiteral("workspace"));
    // Workspace outranks session: with both given, only the workspace's sessions run.
    if (!FWorkspaceFile.isEmpty())
        return RunWorkspace();
    if (!FSessionFile.isEmpty())
        return RunSession();
    // Checked in this order and the first non-empty one runs; for example source_sql=a.sql
    // dest_sql=b.sql runs only a.sql on the source side.
    const QList<QPair<QString, QString>> sqlActions{{QStringLiteral("source_sql"), QStringLiteral("source")},
                                                    {QStringLiteral("dest_sql"), QStringLiteral("dest")},
                                                    {QStringLiteral("sql"), QStringLiteral("check")}};
    for (const auto &action : sqlActions) {
        FSqlFile = ParamValue(action.first);
        if (!FSqlFile.isEmpty()) {
            FSqlTarget = action.second;
            return ExecuteSqlFile();
        }
    }
    if (tablesAction)
        return RunTables();
    // Logon arguments alone ask for nothing more than the logon.
    return true;
}

bool TDBConvertCmdLineProcessor::IsTablesAction() const
{
    // Tables counts only when no action of higher precedence is named, matching the order
    // DoExecute tries them.
    for (const char *earlier : {"workspace", "session", "source_sql", "dest_sql", "sql"}) {
        if (!ParamValue(QLatin1String(earlier)).isEmpty())
            return false;
    }
    return !ParamValue(QStringLiteral("tables")).isEmpty();
}

bool TDBConvertCmdLineProcessor::RunTables()
{
    TTablesCmdHandler handler(FSessionObjectFactory, FLogger);
    handler.SetConvertObjectFactories(FSourceConvertObjectFactory, FDestConvertObjectFactory);
    handler.SetDBObjectFactories(FSourceDBObjectFactory, FDestDBObjectFactory);
    handler.SetLogToStdErr(FLogToStdErr);
    return handler.Run(ParamValue(QStringLiteral("tables")), ParamValue(QStringLiteral("loadtype")),
                ParamValue(QStringLiteral("save_session")), FLogFile);
}

bool TDBConvertCmdLineProcessor::HasLogonParams() const
{
    const StringList &params = GetParams();
    for (int i = 0; i < params.count(); ++i) {
        // Any argument name containing database or server, in any case, such as Source_Database,
        // switches both sides to argument logon; ini sections are then not consulted.
        const QString name = params.name(i).toLower();
        if (name.contains(QLatin1String("database")) || name.contains(QLatin1String("server")))
            return true;
    }
    return false;
}

bool TDBConvertCmdLineProcessor::SessionHasSection(const QString &Section) const
{
    if (FSessionFile.isEmpty() || !QFileInfo::exists(FSessionFile))
        return false;
    StringList sections;
    TMyIniFile(FSessionFile).ReadSections(sections);
    for (int i = 0; i < sections.count(); ++i) {
        // Section names are compared case-sensitively.
        if (sections.at(i) == Section)
            return true;
    }
    return false;
}

bool TDBConvertCmdLineProcessor::LogonSide(TDBObjectFactory *Factory, bool UseParams, const QStringList &Sections,
                                           const QString &Failure)
{
    // Arguments take precedence; otherwise the first listed section present in the session file is
    // used, and no further section is tried even if that logon fails.
    if (UseParams)
        return Factory->GetLogon()->LogonFromParams(GetParams());
    for (const QString &section : Sections) {
        if (SessionHasSection(section))
            return Factory->GetLogon()->LogonFromIni(FSessionFile, section);
    }
    FLogger->Error(Failure);
    return false;
}

bool TDBConvertCmdLineProcessor::Logon()
{
    if (FSourceDBObjectFactory == nullptr && FDestDBObjectFactory == nullptr)
        return true;
    try {
        const bool useParams = HasLogonParams();
        if (FSourceDBObjectFactory != nullptr) {
            QStringList sections{QStringLiteral("SourceDB")};
            // When both sides share one factory, one logon serves both, and a session with only a
            // TargetDB section can still supply it.
            if (FDestDBObjectFactory == FSourceDBObjectFactory)
                sections.append(QStringLiteral("TargetDB"));
            if (!LogonSide(FSourceDBObjectFactory, useParams, sections,
                           QStringLiteral("Can not logon Source DB, no cmd params, no ini values.")))
                return false;
            // Returning here keeps the shared factory from logging on a second time.
            if (FDestDBObjectFactory == FSourceDBObjectFactory)
                return true;
        }
        if (FDestDBObjectFactory != nullptr)
            return LogonSide(FDestDBObjectFactory, useParams, {QStringLiteral("TargetDB")},
                             QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
        return true;
    } catch (const Exception &error) {
        FLogger->Error(error.message());
        return false;
    }
}

bool TDBConvertCmdLineProcessor::RunWorkspace()
{
    if (!QFileInfo::exists(FWorkspaceFile)) {
        FLogger->Error(QStringLiteral("workspace file: ") + FWorkspaceFile + QStringLiteral(" not exists."));
        return false;
    }
    FLogger->Info(FWorkspaceFile);
    StringList lines;
    QFile file(FWorkspaceFile);
    if (file.open(QIODevice::ReadOnly))
        lines.setText(QString::fromUtf8(file.readAll()));
    bool succeeded = true;
    // Each line is run as a session file; the call comes before && so a failed session does not
    // skip the rest, and one failure makes the whole result false.
    for (int i = 0; i < lines.count(); ++i) {
        FSessionFile = lines.at(i);
        succeeded = RunSession() && succeeded;
    }
    return succeeded;
}

bool TDBConvertCmdLineProcessor::RunSession()
{
    if (!QFileInfo::exists(FSessionFile)) {
        FLogger->Error(QStringLiteral("session file: ") + FSessionFile + QStringLiteral(" not exists."));
        return false;
    }
    FLogger->Info(FSessionFile);
    // A file the session factory does not recognise, or a run without a factory, is refused here
    // before any handler is made.
    if (FSessionObjectFactory == nullptr || !FSessionObjectFactory->IsSessionFile(FSessionFile)) {
        FLogger->Error(QStringLiteral("invalid session file: ") + FSessionFile);
        return false;
    }
    TConvertSessionCmdHandler handler(FSessionObjectFactory);
    handler.SetConvertObjectFactories(FSourceConvertObjectFactory, FDestConvertObjectFactory);
    handler.SetDBObjectFactories(FSourceDBObjectFactory, FDestDBObjectFactory);
    handler.SetLogToStdErr(FLogToStdErr);
    try {
        return handler.Run(FSessionFile, FLogFile);
    } catch (const Exception &error) {
        // One broken session of a workspace must not keep the others from running.
        FLogger->Error(error.message());
    }
    return false;
}

bool TDBConvertCmdLineProcessor::ExecuteSqlFile()
{
    TDBObjectFactory *factory = nullptr;
    // The sql action's target check uses the source side when there is one, else the destination.
    if (FSqlTarget == QLatin1String("source"))
        factory = FSourceDBObjectFactory;
    else if (FSqlTarget == QLatin1String("dest"))
        factory = FDestDBObjectFactory;
    else
        factory = FSourceDBObjectFactory != nullptr ? FSourceDBObjectFactory : FDestDBObjectFactory;
    if (factory == nullptr) {
        FLogger->Error(QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
        return false;
    }
    FLogger->Info(QStringLiteral("start execute sql."));
    bool succeeded = true;
    try {
        TUniSqlExecutor executor(factory->GetConnection());
        QFile file(FSqlFile);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open file \"") + FSqlFile + QStringLiteral("\". ") + file.errorString());
        const QString sql = QString::fromUtf8(file.readAll());
        FLogger->Info(sql);
        executor.Execute(sql);
    } catch (const Exception &error) {
        FLogger->Error(QStringLiteral("exception: ") + error.message());
        succeeded = false;
    }
    // The end line is written whether the execution failed or not.
    FLogger->Info(QStringLiteral("end execute sql."));
    return succeeded;
}
