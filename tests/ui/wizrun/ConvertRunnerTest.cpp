// The window's conversion run on a worker thread: real SQLite and Access files, the engine's own
// session executor, progress reaching the window thread through queued snapshots.
#include "WizrunEnv.h"

#include "../../accessdb/CommandRun.h"
#include "../../e2e/AccessOracle.h"

#include "log/UExceptionStat.h"
#include "ui/wizard/UConvertRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

// Everything the window thread received from one run.
struct Received
{
    // The text lines in the order received, emptied whenever a snapshot has ClearLines set, so
    // they mirror what the window would show.
    QStringList lines;
    // Every snapshot, in arrival order; the tests read the last one for the final bar and notify
    // state.
    QList<TRunSnapshot> snapshots;
    // ANDed on every Progressed call, so it stays true only if each call ran on the application's
    // thread.
    bool onWindowThread = true;
};

// Adds to WizrunEnv a helper that runs a saved session through TConvertRunner and records what the
// window thread receives.
class ConvertRunnerTest : public WizrunEnv
{
protected:
    // Starts the session file's session, collecting what arrives; OnSnapshot may act on a run.
    TRunResult Run(const QString &SessionFile, const std::function<void(const TRunSnapshot &)> &OnSnapshot = {},
                   const QString &AfterLoadSql = QString())
    {
        // The session is loaded before AfterLoadSql runs, so a test can change the source after
        // the session has read it.
        std::unique_ptr<TConvertSession> session = LoadSession(SessionFile);
        if (!AfterLoadSql.isEmpty())
            source->GetSqlExecutor()->Execute(AfterLoadSql);
        TConvertRunner runner;
        // Records each snapshot, applies ClearLines before adding its lines, and then hands the
        // snapshot to OnSnapshot.
        QObject::connect(&runner, &TConvertRunner::Progressed, [&](const TRunSnapshot &snapshot) {
            received.onWindowThread &= QThread::currentThread() == qApp->thread();
            received.snapshots.append(snapshot);
            if (snapshot.ClearLines)
                received.lines.clear();
            received.lines += snapshot.Lines;
            if (OnSnapshot)
                OnSnapshot(snapshot);
        });
        // Lets an OnSnapshot callback reach the runner, for example to call Stop; it is reset
        // before the local runner is destroyed.
        runner_ = &runner;
        TRunRequest request;
        request.Session = session.get();
        request.Source = source.get();
        request.Dest = dest.get();
        request.LogFile = logFile;
        // The request carries the session, both published sides and the log path; the run then has
        // up to 120000 ms, two minutes, to finish.
        EXPECT_TRUE(runner.Start(request));
        EXPECT_TRUE(runner.IsRunning());
        EXPECT_TRUE(runner.WaitForFinished(120000));
        runner_ = nullptr;
        return runner.GetResult();
    }

    QString logFile = Path(QStringLiteral("convert.log"));
    Received received;
    TConvertRunner *runner_ = nullptr;
};

// Converts 500 source rows into the Access target and checks the result counters, the final
// snapshot, the line list, the log, the row count and the rows as AccessOracle reads them.
TEST_F(ConvertRunnerTest, RunsASessionIntoAnAccessFileAndReportsOnTheWindowThread)
{
    MakeSource(500);
    MakeTarget();
    LogOn();
    const TRunResult result = Run(WriteSession(PeopleSession()));

    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(result.TotalRecords, 500);
    EXPECT_EQ(result.FailedItems, 0);
    EXPECT_TRUE(received.onWindowThread);
    ASSERT_FALSE(received.snapshots.isEmpty());
    // The last snapshot shows the end of the run: a full bar and the end line.
    const TRunProgress &last = received.snapshots.last().Item;
    EXPECT_EQ(last.BarPosition, 500);
    EXPECT_EQ(last.BarMaximum, 500);
    EXPECT_EQ(last.Percent, QStringLiteral("100 %"));
    // The message begins with the record count and an elapsed time whose value varies, so only its
    // start is compared.
    EXPECT_TRUE(last.Message.startsWith(QLatin1String("500 records,    Elapsed: "))) << last.Message.toStdString();
    EXPECT_TRUE(received.lines.contains(QStringLiteral("Total Convert Records: 500"))) << received.lines.join('\n').toStdString();
    EXPECT_EQ(received.lines.last(), QStringLiteral("End Convert"));
    // The log holds the same lines.
    const QString log = QString::fromUtf8(ReadAll(logFile));
    EXPECT_TRUE(log.contains(QLatin1String("Total Convert Records: 500")));
    EXPECT_EQ(CountRows(QStringLiteral("People")), 500);

    QM_REQUIRE_ORACLE();
    // Each oracle row is one record's values joined with '|'; the check looks for record 7.
    const QStringList rows = AccessOracle::Rows(targetFile, QStringLiteral("People"));
    ASSERT_EQ(rows.size(), 500);
    EXPECT_TRUE(rows.contains(QStringLiteral("7|name 7|2001-01-08 10:20:30|7"))) << rows.first().toStdString();
}

// 400000 rows keep the run going long enough for Stop to land mid-run, and the 20 ms ticker shows
// whether the window thread kept working meanwhile.
TEST_F(ConvertRunnerTest, StopEndsALongRunLeavingAValidFileWithTheCommittedRows)
{
    const int total = 400000;
    MakeSource(total);
    MakeTarget();
    LogOn();
    // The window thread keeps its own timer going while the worker converts.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    bool stopSent = false;
    int ticksAtStop = 0;
    const TRunResult result = Run(WriteSession(PeopleSession()), [&](const TRunSnapshot &snapshot) {
        // Stops once, on the first snapshot past 2000 rows, and records how many ticks had passed
        // by then.
        if (!stopSent && snapshot.Item.BarPosition > 2000) {
            stopSent = true;
            ticksAtStop = ticks;
            runner_->Stop();
        }
    });
    ticker.stop();

    ASSERT_TRUE(stopSent) << "the run ended before it could be stopped";
    EXPECT_GT(ticksAtStop, 0) << "the window thread did not run while rows were converted";
    EXPECT_TRUE(result.Stopped);
    EXPECT_GT(result.TotalRecords, 2000);
    // The count lies strictly between the stop point and the full total, so the stop ended the run
    // early.
    EXPECT_LT(result.TotalRecords, total);
    EXPECT_EQ(received.lines.last(), QStringLiteral("Stopped"));
    const QString log = QString::fromUtf8(ReadAll(logFile));
    EXPECT_TRUE(log.contains(QLatin1String("Stopped")));
    EXPECT_TRUE(log.contains(QStringLiteral("Total Convert Records: ") + QString::number(result.TotalRecords)));
    // Everything the run reported is in the file, and the file is sound.
    EXPECT_EQ(CountRows(QStringLiteral("People")), result.TotalRecords);
    // The target connection is closed before the external checker opens the file, which must exit
    // with 0.
    dest->GetConnection()->disconnect();
    const testcmd::CommandRun check = testcmd::runCommand(
        testcmd::shellQuoted(QM_BINARY_DIR "/accessdb/accessdb") + " check " + testcmd::shellQuoted(targetFile.toStdString()));
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Drops the source table after the session is loaded, so the single item fails at run time and its
// error is reported through TExceptionStat.
TEST_F(ConvertRunnerTest, AFailedItemIsReportedAndItsErrorsShownOnTheWindowThread)
{
    MakeSource(10);
    MakeTarget();
    LogOn();
    QString shownTitle;
    bool shownOnWindowThread = false;
    TExceptionStat::Start();
    // The handler records the report's title and whether it ran on the application's thread.
    TExceptionStat::SetReportHandler([&](const QString &title, const QString &) {
        shownTitle = title;
        shownOnWindowThread = QThread::currentThread() == qApp->thread();
    });
    // The source table goes away between the wizard's pages and the run.
    const TRunResult result = Run(WriteSession(PeopleSession()), {}, QStringLiteral("DROP TABLE People"));
    // Pending events are processed before the handler is removed, so a report posted to the window
    // thread is delivered first.
    QCoreApplication::processEvents();
    TExceptionStat::SetReportHandler({});
    TExceptionStat::Stop();

    EXPECT_EQ(result.FailedItems, 1);
    EXPECT_EQ(result.TotalRecords, 0);
    EXPECT_TRUE(received.lines.contains(QStringLiteral("Convert Failed"))) << received.lines.join('\n').toStdString();
    EXPECT_EQ(shownTitle, QStringLiteral("Convert Has Exception."));
    EXPECT_TRUE(shownOnWindowThread);
    EXPECT_TRUE(QString::fromUtf8(ReadAll(logFile)).contains(QLatin1String("Convert Failed")));
}

// Sets the qty of row 5 to text, so one of the 20 rows is rejected: ErrorCount is 1, 19 rows are
// written, and the bad file holds the rejected value.
TEST_F(ConvertRunnerTest, RejectedRowsGoToTheBadFileTheOutputNames)
{
    MakeSource(20, {QStringLiteral("UPDATE People SET qty = 'many' WHERE id = 5")});
    MakeTarget();
    LogOn();
    const TRunResult result = Run(WriteSession(PeopleSession()));

    EXPECT_EQ(result.ErrorCount, 1);
    EXPECT_EQ(result.TotalRecords, 19);
    ASSERT_FALSE(result.BadFile.isEmpty());
    EXPECT_TRUE(ReadAll(result.BadFile).contains("many"));
    // The line naming the bad file must end a received line and must also appear in the log.
    const QString badFileLine = QStringLiteral("Please see the Bad File: ") + result.BadFile + QStringLiteral(".");
    EXPECT_TRUE(std::any_of(received.lines.begin(), received.lines.end(),
                            [&](const QString &line) { return line.endsWith(badFileLine); }))
        << received.lines.join('\n').toStdString();
    EXPECT_TRUE(QString::fromUtf8(ReadAll(logFile)).contains(badFileLine));
    // Only the first 26 characters of Notify are fixed; what follows them is not compared.
    EXPECT_EQ(received.snapshots.last().Item.Notify.left(26), QStringLiteral("Error, please see log.    "));
}

// The request has a session and a source but no Dest, so Start returns false and no run begins.
TEST_F(ConvertRunnerTest, NothingStartsWithoutAConnectedSide)
{
    MakeSource(1);
    MakeTarget();
    LogOn();
    std::unique_ptr<TConvertSession> session = LoadSession(WriteSession(PeopleSession()));
    TConvertRunner runner;
    TRunRequest request;
    request.Session = session.get();
    request.Source = source.get();
    EXPECT_FALSE(runner.Start(request));
    EXPECT_FALSE(runner.IsRunning());
}

} // namespace
