// A million-row Table To Table session run twice over: the way the command line runs it (the
// command-line session handler, a log outputer, on the main thread) and the way the wizard runs
// it (the run page's execute controller: a worker thread, the progress outputer, snapshots shown
// on a real run page). Prints wall and CPU seconds of each and their ratio; checks both tables.
// Usage: bench_wizard_run [rows] [rounds] [work folder]   (rounds alternate the two; the best
// figure of each is kept)
//        bench_wizard_run --one cli|wizard [rows] [work folder]   (one run of one way, for an
// outside timer that alternates two processes; the source is made only when the folder has none
// of that size, so pairs of runs share it)
#include "app/UConvertSessionCmdHandler.h"
#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UUniSqlExecutor.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDateFormatParser.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteDateFormatParser.h"
#include "engine/UDBConvertObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "session/UConvertSession.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/URttiUtil.h"
#include "ui/wizard/UConvertExecuteUIPackage.h"
#include "ui/wizard/UConvertSessionExecuteController.h"
#include "ui/wizard/UOutputDlg.h"
#include "ui/wizard/UOutputUIPackage.h"
#include "util/StringList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <accessdb/Writer.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// User plus system time of the whole process, worker threads included; 2 s 500000 µs user and 0 s
// 250000 µs system give 2.75.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Keeps the best figure over rounds: both start at 1e30 so the first Keep always replaces them,
// and wall and CPU are minimised separately, so they may come from different rounds.
struct Figures
{
    double Wall = 1e30;
    double Cpu = 1e30;
    void Keep(double wall, double cpu)
    {
        Wall = std::min(Wall, wall);
        Cpu = std::min(Cpu, cpu);
    }
};

// Builds the source table through the SQLite factory; born gets a fixed time ' 03:04:05' after the
// date to match the yyyy-mm-dd hh:nn:ss format the session file gives for that field.
void MakeSource(const QString &Path, int Rows)
{
    TDBObjectFactory side(QStringLiteral("Sqlite"));
    dbc::Connection &connection = *side.GetConnection();
    connection.setDatabase(Path);
    connection.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
    connection.connect();
    side.GetSqlExecutor()->Execute(
        QStringLiteral("create table t (id integer primary key, name text, price real, born text, qty integer, note text)"));
    side.GetSqlExecutor()->Execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                       "insert into t select i, 'name ' || i, i * 0.25, "
                       "date('2000-01-01', '+' || (i % 9000) || ' days') || ' 03:04:05', i % 1000, "
                       "'a note of moderate length ' || i from n")
            .arg(Rows));
    // Disconnecting closes the file before a session opens it again.
    connection.disconnect();
}

void MakeTarget(const QString &Path)
{
    using accessdb::ColumnType;
    // The old file is removed first so each run writes into a new database holding an empty table
    // t.
    QFile::remove(Path);
    auto writer = accessdb::Writer::create(Path.toStdString());
    writer->createTable({"t",
                         {{"id", ColumnType::Long},
                          {"name", ColumnType::Text, 50},
                          {"price", ColumnType::Double},
                          {"born", ColumnType::DateTime},
                          {"qty", ColumnType::Long},
                          {"note", ColumnType::Text, 255}},
                         {}});
    writer->commit();
}

// Writes the session as INI lines joined and ended by CRLF; Columns 1 to 6 map onto the six
// DestFields entries, and an empty Log leaves "LogFile=" with no value.
QString WriteSession(const QString &Path, const QString &Source, const QString &Target, const QString &Log = QString())
{
    QFile file(Path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QStringList lines{
        "[Load]", "ConvertType=TableToTable", "SourceType=Table", "DestType=Table", "SourceTable=t", "DestTable=t",
        "LoadType=0", "Columns=1|2|3|4|5|6",
        "DestFields=id;INTEGER;;|name;VARCHAR;;|price;DOUBLE;;|born;DATETIME;yyyy-mm-dd hh:nn:ss;|qty;INTEGER;;|note;VARCHAR;;",
        "LogFile=" + Log, "[SourceDB]", "DBType=Sqlite", "Database=" + Source, "[TargetDB]", "DBType=Access", "Database=" + Target};
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return Path;
}

// Both sides logged on from the session file, published as the program publishes them.
struct Sides
{
    // Logs both sides on from the session's SourceDB and TargetDB sections and publishes them in
    // the program's globals; the destructor clears those globals so they never outlive the
    // factories.
    explicit Sides(const QString &Session)
    {
        Source.GetLogon()->LogonFromIni(Session, QStringLiteral("SourceDB"));
        Dest.GetLogon()->LogonFromIni(Session, QStringLiteral("TargetDB"));
        SourceDBObjectFactory = &Source;
        DestDBObjectFactory = &Dest;
    }
    ~Sides()
    {
        SourceDBObjectFactory = nullptr;
        DestDBObjectFactory = nullptr;
    }
    // Counts rows through the destination connection; the count is read as text and converted to
    // an int.
    int Count()
    {
        dbc::Query query(Dest.GetConnection());
        query.setSql(QStringLiteral("select count(*) from t"));
        query.open();
        return query.field(0).asString().toInt();
    }
    TDBObjectFactory Source{QStringLiteral("Sqlite")};
    TDBObjectFactory Dest{QStringLiteral("Access")};
};

// The command-line way: the handler receives both convert factories and both database factories,
// and only its Run call is timed, after the logons and setup.
int RunCommandLineWay(TDBToDBSessionObjectFactory &Factory, const QString &Session, const QString &Log, Figures &Result)
{
    Sides sides(Session);
    TDBConvertObjectFactory sourceConvert(sides.Source.GetConnection());
    TDBConvertObjectFactory destConvert(sides.Dest.GetConnection());
    TConvertSessionCmdHandler handler(&Factory);
    handler.SetConvertObjectFactories(&sourceConvert, &destConvert);
    handler.SetDBObjectFactories(&sides.Source, &sides.Dest);
    QElapsedTimer clock;
    const double cpu = CpuSeconds();
    clock.start();
    // The log path goes to the handler directly here, whereas the wizard way takes it from the
    // LogFile line of its session file.
    handler.Run(Session, Log);
    Result.Keep(clock.elapsed() / 1000.0, CpuSeconds() - cpu);
    return sides.Count();
}

// The wizard way: a run page bound to the execute UI package is shown before timing starts, and
// the timed part includes loading the session file as well as the controller's run.
int RunWizardWay(TDBToDBSessionObjectFactory &Factory, const QString &Session, Figures &Result, int &OutputLines)
{
    Sides sides(Session);
    TOutputDlg page;
    TConvertExecuteUIPackage package;
    package.BindControls(&page);
    page.show();
    QElapsedTimer clock;
    const double cpu = CpuSeconds();
    clock.start();
    // LoadSession's pointer is released into a unique_ptr of TObject so CastTo can take ownership
    // and return it as a TConvertSession.
    auto session = TRttiUtil::CastTo<TConvertSession>(std::unique_ptr<TObject>(Factory.LoadSession(Session).release()));
    TConvertSessionExecuteController controller;
    controller.SetOptions(session.get());
    controller.SetUIPackage(&package);
    controller.Run();
    Result.Keep(clock.elapsed() / 1000.0, CpuSeconds() - cpu);
    // The number of text blocks in the output memo tells how many output lines the page showed
    // during the run.
    OutputLines = package.GetOutput()->memOutput->blockCount();
    return sides.Count();
}

// Reuses the folder's source when it holds Rows rows (a marker file says so), else makes it.
QString PreparedSource(const QString &Folder, int Rows)
{
    const QString source = QDir(Folder).filePath(QStringLiteral("source.db"));
    QFile marker(QDir(Folder).filePath(QStringLiteral("source.rows")));
    // The source is reused only when the database exists and the marker holds the same count; a
    // marker of 1000000 with Rows 500000 rebuilds it.
    if (QFile::exists(source) && marker.open(QIODevice::ReadOnly) && marker.readAll().trimmed().toInt() == Rows)
        return source;
    // Closed first because the failed or skipped read above may have left it open read-only; it is
    // reopened for writing below.
    marker.close();
    QFile::remove(source);
    MakeSource(source, Rows);
    marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The marker is written only after MakeSource returns, so it is never rewritten for a source
    // whose build threw.
    marker.write(QByteArray::number(Rows));
    return source;
}

// One run of one way into a fresh target; prints its figures. Exit 0 when every row arrived.
int RunOne(TDBToDBSessionObjectFactory &Factory, const QString &Way, int Rows, const QString &Folder)
{
    const QString source = PreparedSource(Folder, Rows);
    const QString target = QDir(Folder).filePath(Way + QStringLiteral(".mdb"));
    MakeTarget(target);
    Figures figures;
    int count = 0;
    if (Way == QLatin1String("wizard")) {
        const QString session = WriteSession(QDir(Folder).filePath(QStringLiteral("wizard.uld")), source, target,
                                             QDir(Folder).filePath(QStringLiteral("wizard.log")));
        int outputLines = 0;
        count = RunWizardWay(Factory, session, figures, outputLines);
    } else {
        const QString session = WriteSession(QDir(Folder).filePath(QStringLiteral("cli.uld")), source, target);
        count = RunCommandLineWay(Factory, session, QDir(Folder).filePath(QStringLiteral("cli.log")), figures);
    }
    std::printf("%s: %d of %d rows, %.3f s wall %.3f s CPU\n", qPrintable(Way), count, Rows, figures.Wall, figures.Cpu);
    // Exit 0 only when the destination holds exactly Rows rows.
    return count == Rows ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Forced to offscreen before QApplication is built, since the wizard way shows a real page.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // With --one, argv[2] is the way, argv[3] the row count and argv[4] the folder; first is where
    // the row count sits.
    const bool one = argc > 2 && qstrcmp(argv[1], "--one") == 0;
    const int first = one ? 3 : 1;
    QTemporaryDir temp;
    const QString folder = argc > first + 1 ? QString::fromLocal8Bit(argv[first + 1]) : temp.path();
    // The program keeps its settings and the session template under HOME; a private one here.
    qputenv("HOME", QDir(folder).filePath(QStringLiteral("home")).toUtf8());
    // The data and config folders point under the same private home so the runs leave the user's
    // own settings untouched.
    qputenv("XDG_DATA_HOME", QDir(folder).filePath(QStringLiteral("home/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(folder).filePath(QStringLiteral("home/config")).toUtf8());
    QApplication app(argc, argv);
    const int rows = argc > first ? QString::fromLocal8Bit(argv[first]).toInt() : 1000000;
    // Rounds defaults to 2; a round count of 0 runs nothing, so both counts stay 0 and the exit
    // status is 1.
    const int rounds = !one && argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2;
    // A folder named on the command line may not exist yet.
    QDir().mkpath(folder);

    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    TRttiUtil::RegisterClass<TSqliteDateFormatParser>();
    TRttiUtil::RegisterClass<TAccessDateFormatParser>();
    TDBToDBSessionObjectFactory factory;
    // The session factory is published globally for the session code and cleared on both return
    // paths of main.
    CurrentSessionObjectFactory = &factory;
    if (one) {
        const int status = RunOne(factory, QString::fromLocal8Bit(argv[2]), rows, folder);
        CurrentSessionObjectFactory = nullptr;
        return status;
    }

    const QString source = QDir(folder).filePath(QStringLiteral("source.db"));
    // Unlike the --one mode, this mode always rebuilds the source.
    QFile::remove(source);
    MakeSource(source, rows);
    const QString cliTarget = QDir(folder).filePath(QStringLiteral("cli.mdb"));
    const QString wizardTarget = QDir(folder).filePath(QStringLiteral("wizard.mdb"));
    const QString cliSession = WriteSession(QDir(folder).filePath(QStringLiteral("cli.uld")), source, cliTarget);
    // The wizard's run appends to the session's log file, as the command line's does to its own.
    const QString wizardSession = WriteSession(QDir(folder).filePath(QStringLiteral("wizard.uld")), source, wizardTarget,
                                               QDir(folder).filePath(QStringLiteral("wizard.log")));

    Figures cli;
    Figures wizard;
    int cliCount = 0;
    int wizardCount = 0;
    int outputLines = 0;
    // Each round recreates both targets so every run starts from an empty table, and runs the
    // command line first and the wizard second; the counts shown are those of the last round.
    for (int round = 0; round < rounds; ++round) {
        MakeTarget(cliTarget);
        cliCount = RunCommandLineWay(factory, cliSession, QDir(folder).filePath(QStringLiteral("cli.log")), cli);
        MakeTarget(wizardTarget);
        wizardCount = RunWizardWay(factory, wizardSession, wizard, outputLines);
    }
    std::printf("rows: %d; in the command line's table: %d, in the wizard's table: %d\n", rows, cliCount, wizardCount);
    std::printf("command line: %7.2f s wall %7.2f s CPU\n", cli.Wall, cli.Cpu);
    std::printf("wizard:       %7.2f s wall %7.2f s CPU  (%d output lines shown)\n", wizard.Wall, wizard.Cpu, outputLines);
    // Ratios above 1 mean the wizard way took longer than the command line.
    std::printf("wizard / command line: wall %.3f, CPU %.3f (best of %d rounds each)\n", wizard.Wall / cli.Wall,
                wizard.Cpu / cli.Cpu, rounds);
    CurrentSessionObjectFactory = nullptr;
    return cliCount == rows && wizardCount == rows ? 0 : 1;
}
