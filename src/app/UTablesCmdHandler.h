// The one-command conversion of SQLite tables into an Access file: the `tables=` action.
#pragma once

#include "util/StringList.h"

#include <QString>
#include <QStringList>

class TConvertSessionObjectFactory;
class TDBConvertObjectFactory;
class TDBObjectFactory;
class TLogger;

/// Runs `tables=*` or `tables=Customers,"Order Details"` as a tables-to-tables session built for
/// the run: every named table (every user table for "*") goes to the destination table of the
/// same name, created where missing, with the load type of `loadtype=` (Append when absent);
/// update and upsert find each table's rows by its primary key (a single column).
/// The session is written to a temporary file, or to `save_session=FILE` (a ".ula") so that the
/// job can be rerun with `session=`, scheduled or opened in the wizard, and run like any session
/// file: the same log, bad files and summary.
class TTablesCmdHandler
{
public:
    TTablesCmdHandler(TConvertSessionObjectFactory *SessionFactory, TLogger *Logger);

    void SetConvertObjectFactories(TDBConvertObjectFactory *Source, TDBConvertObjectFactory *Dest)
    {
        FSourceConvertFactory = Source;
        FDestConvertFactory = Dest;
    }
    void SetDBObjectFactories(TDBObjectFactory *Source, TDBObjectFactory *Dest)
    {
        FSourceDBFactory = Source;
        FDestDBFactory = Dest;
    }

    /// Whether the load type and the session file name can be used; logs why not.
    static bool CheckOptions(const QString &LoadType, const QString &SaveSession, TLogger *Logger);
    /// The run's log goes to standard error (its log file cannot be written).
    void SetLogToStdErr(bool On) { FLogToStdErr = On; }

    /// Creates the Access file named by the logon arguments (`access_database`, else `database`)
    /// when it does not exist yet, in the format of its extension (".mdb" Access 2000-2003,
    /// ".accdb" Access 2007); an existing file is left as it is. Logs why and returns false when
    /// no file is named, its folder does not exist, the extension names no Access format, or the
    /// file cannot be made.
    static bool PrepareAccessFile(const StringList &Params, TLogger *Logger);

    /// Runs the action; every failure is logged, never raised. True when every named table
    /// was found and converted.
    bool Run(const QString &Tables, const QString &LoadType, const QString &SaveSession, const QString &LogFile);

    /// The text of the session file that converts Tables with LoadType into tables of the same
    /// names (the logon sections are added by the logon options).
    static QString SessionText(const QStringList &Tables, const QString &LoadType);
    /// The load type as sessions spell it ("Append", "Replace", "Update", "Upsert"), matched
    /// without regard to case; empty for anything else. An empty text is "Append".
    static QString NormalLoadType(const QString &LoadType);

private:
    // The source's tables named by Tables; AllFound is cleared when a name matches none.
    QStringList ResolveTables(const QString &Tables, bool &AllFound) const;
    void WriteSession(const QString &FileName, const QStringList &Tables, const QString &LoadType) const;

    TConvertSessionObjectFactory *FSessionFactory;
    TLogger *FLogger;
    TDBConvertObjectFactory *FSourceConvertFactory = nullptr;
    TDBConvertObjectFactory *FDestConvertFactory = nullptr;
    TDBObjectFactory *FSourceDBFactory = nullptr;
    TDBObjectFactory *FDestDBFactory = nullptr;
    bool FLogToStdErr = false;
};
