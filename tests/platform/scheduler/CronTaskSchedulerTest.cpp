// The Linux task store against the real crontab program, on the crontab of a scratch user that
// the test makes and removes (so it needs root, as CI has); a task run now really runs its batch
// file, a conversion whose log appears, and records its run.
#include "platform/scheduler/CronTaskScheduler.h"

#include "util/Exception.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace scheduler;

namespace {

// Starts the program and waits up to 120000 ms (two minutes) for it to end. A timeout or an
// abnormal exit such as a crash gives -1; otherwise the result is the program's own exit code.
// Standard output is read only when out is given, and only after the program has finished.
int run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class CronTaskSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Running the test needs three things: an effective user id of 0, which useradd and
        // writing another user's crontab require, plus crontab and useradd on the PATH.
        const bool possible = geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("crontab")).isEmpty()
                              && !QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty();
        if (!possible) {
            // Under CI, missing prerequisites fail the test instead of skipping it, so a badly set
            // up runner cannot pass by running nothing.
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "the crontab test needs root and the crontab program (package cron)";
            GTEST_SKIP() << "needs root and the crontab program";
        }
        // The pid modulo 100000 keeps the suffix to at most five digits. For example, pid 1234567
        // gives the user qmcron34567, so parallel runs in different processes usually get
        // different users.
        user = QStringLiteral("qmcron%1").arg(getpid() % 100000);
        // A system account with no home and a nologin shell is enough to own a crontab. A non-zero
        // status ends SetUp here, before madeUser is set.
        ASSERT_EQ(run(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                                  QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), user}),
                  0);
        // Set only once useradd has succeeded. TearDown checks it, so it deletes nothing when
        // SetUp skipped or failed before the user existed.
        madeUser = true;
        // Checked after the user is made, so a failure here still leaves madeUser true and
        // TearDown removes the user.
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        if (!madeUser)
            return;
        // The user's crontab is removed before the user is deleted. Both results are ignored
        // because the crontab may already be empty.
        run(QStringLiteral("crontab"), {QStringLiteral("-u"), user, QStringLiteral("-r")});
        run(QStringLiteral("userdel"), {user});
    }

    QString Path(const QString &name) const { return dir.filePath(name); }

    // The ASSERT inside this void helper only returns from the helper; the calling test carries on
    // with a fatal failure recorded.
    void WriteFile(const QString &path, const QByteArray &content, bool executable = false) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // setPermissions replaces all the bits with owner read, write and execute, so group and
        // others lose access.
        if (executable)
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A batch file as the batch-file dialog writes one: the program, a session and a log file.
    QString MakeConversionBatchFile()
    {
        // EXPECT is used instead of ASSERT in this function because gtest's fatal assertions can
        // only be used in functions returning void.
        const QString source = Path(QStringLiteral("source.db"));
        const QString target = Path(QStringLiteral("target.mdb"));
        const QString accessdb = QStringLiteral(QM_BINARY_DIR "/accessdb/accessdb");
        // The SQLite source gets a people table with three rows. The test later looks for the
        // third row, Edsger, in the Access target.
        EXPECT_EQ(run(QStringLiteral("sqlite3"), {source, QStringLiteral("create table people(id integer, name text);"
                                                                        "insert into people values (1,'Ada'),(2,'Grace'),(3,'Edsger');")}),
                  0);
        // The accessdb tool from the build tree creates the target database and a people table
        // with matching columns, so the session can load table to table.
        EXPECT_EQ(run(accessdb, {QStringLiteral("create"), target}), 0);
        EXPECT_EQ(run(accessdb, {QStringLiteral("sql"), target, QStringLiteral("create table people (id long, name text(50))")}), 0);
        const QString session = Path(QStringLiteral("people.uld"));
        // The session file names the source and target databases by their scratch paths, which
        // fill the %1 and %2 placeholders.
        WriteFile(session, QStringLiteral("[Load]\nConvertType=TableToTable\nSourceType=Table\nDestType=Table\n"
                                          "Columns=1|2\nSourceTable=people\nDestTable=people\nLoadType=1\n"
                                          "DestFields=id;INTEGER;;|name;VARCHAR;;\nLoadRowsType=All\nErrorsToAllow=50\n"
                                          "[SourceDB]\nDBType=Sqlite\nDatabase=%1\n[TargetDB]\nDBType=Access\nDatabase=%2\n")
                               .arg(source, target)
                               .toUtf8());
        const QString batch = Path(QStringLiteral("people import.sh"));
        WriteFile(batch,
                  QStringLiteral("#!/bin/sh\n'%1' session='%2' logfile='%3'\n")
                      .arg(QStringLiteral(QM_BINARY_DIR "/src/quillmoor"), session, Path(QStringLiteral("run.log")))
                      .toUtf8(),
                  true);
        return batch;
    }

    static TaskTrigger Weekly()
    {
        TaskTrigger trigger;
        trigger.Kind = TriggerKind::Weekly;
        trigger.BeginDate = QDate(2026, 12, 14);
        trigger.StartTime = QTime(2, 30);
        trigger.DaysOfWeekMask = 2 | 16;
        return trigger;
    }

    QString user;
    bool madeUser = false;
    QTemporaryDir dir;
};

} // namespace

TEST_F(CronTaskSchedulerTest, CreateListEditRunAndDelete)
{
    const CrontabCommand crontab(QStringLiteral("crontab"), user);
    crontab.Write(QStringLiteral("# theirs\n5 5 * * * /bin/true\n"));
    const QString taskFolder = Path(QStringLiteral("tasks"));

    ScheduledTask nightly;
    nightly.Name = QStringLiteral("Nightly import");
    nightly.Application = MakeConversionBatchFile();
    nightly.WorkingDirectory = dir.path();
    nightly.Comment = QStringLiteral("people into Access");
    nightly.Creator = QStringLiteral("tester");
    nightly.Triggers = {Weekly()};
    ScheduledTask boot;
    boot.Name = QStringLiteral("At boot");
    boot.Application = QStringLiteral("/bin/true");
    boot.Triggers = {TaskTrigger{TriggerKind::AtStartup}};
    {
        CronTaskScheduler scheduler(crontab, taskFolder);
        EXPECT_TRUE(scheduler.Tasks().isEmpty());
        scheduler.Save(nightly);
        scheduler.Save(boot);
    }

    CronTaskScheduler scheduler(crontab, taskFolder);
    // The order matches the order of saving: the nightly task first, then the boot task.
    QList<ScheduledTask> tasks = scheduler.Tasks();
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].Name, nightly.Name);
    EXPECT_EQ(tasks[0].Application, nightly.Application);
    EXPECT_EQ(tasks[0].Comment, nightly.Comment);
    EXPECT_EQ(tasks[0].Creator, nightly.Creator);
    EXPECT_EQ(tasks[0].Triggers, nightly.Triggers);
    // AccountName is not set on the saved task; the read-back task reports the crontab's user.
    EXPECT_EQ(tasks[0].AccountName, user);
    EXPECT_EQ(tasks[0].ScheduleText(), "At 02:30 every Monday and Thursday, starting 12/14/2026");
    EXPECT_EQ(tasks[0].Status(), TaskStatus::HasNotRun);
    EXPECT_FALSE(tasks[0].LastRunTime);
    EXPECT_EQ(tasks[1].ScheduleText(), "At system start-up");
    const QString text = crontab.Read();
    EXPECT_TRUE(text.startsWith(QLatin1String("# theirs\n5 5 * * * /bin/true\n"))) << text.toStdString();
    // Monday and Thursday at 02:30 become minute 30, hour 2 and cron days 1,4, with the entry
    // running the script through /bin/sh.
    EXPECT_TRUE(text.contains(QLatin1String("30 2 * * 1,4 /bin/sh"))) << text.toStdString();

    // Saving under the same name, in other letters, replaces the task.
    ScheduledTask edited = nightly;
    // The names are compared without regard to case, so this save replaces the nightly task
    // instead of adding a third task.
    edited.Name = QStringLiteral("NIGHTLY import");
    edited.Triggers[0].DaysOfWeekMask = 32;
    scheduler.Save(edited);
    ASSERT_EQ(scheduler.Tasks().size(), 2);
    EXPECT_EQ(scheduler.Find(QStringLiteral("nightly IMPORT"))->Triggers[0].DaysOfWeekMask, 32);
    EXPECT_TRUE(crontab.Read().contains(QLatin1String("30 2 * * 5 /bin/sh")));

    scheduler.RunNow(QStringLiteral("Nightly import"));
    std::optional<ScheduledTask> ran;
    // Polls at most 600 times with 100 ms sleeps, about one minute in all, until the run is
    // recorded with a start time and no longer marked as running.
    for (int i = 0; i < 600; ++i) {
        ran = scheduler.Find(QStringLiteral("Nightly import"));
        if (ran && ran->LastRunTime && !ran->Running)
            break;
        QThread::msleep(100);
    }
    ASSERT_TRUE(ran && ran->LastRunTime && !ran->Running) << "the task's run was not recorded";
    EXPECT_EQ(ran->LastExitCode, 0);
    EXPECT_EQ(ran->Status(), TaskStatus::Ready);
    QFile log(Path(QStringLiteral("run.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the conversion wrote no log";
    EXPECT_TRUE(log.readAll().contains("End Convert"));
    QByteArray exported;
    EXPECT_EQ(run(QStringLiteral(QM_BINARY_DIR "/accessdb/accessdb"),
                  {QStringLiteral("export"), Path(QStringLiteral("target.mdb")), QStringLiteral("people")}, &exported),
              0);
    EXPECT_TRUE(exported.contains("Edsger")) << exported.toStdString();

    // Removing an unknown name throws and leaves both tasks in place.
    EXPECT_THROW(scheduler.Remove(QStringLiteral("no such task")), Exception);
    scheduler.Remove(QStringLiteral("Nightly import"));
    scheduler.Remove(QStringLiteral("At boot"));
    EXPECT_TRUE(scheduler.Tasks().isEmpty());
    // After both removals, the crontab holds exactly the foreign lines again.
    EXPECT_EQ(crontab.Read(), QStringLiteral("# theirs\n5 5 * * * /bin/true\n"));
    // No file is left in the task folder once its tasks are removed.
    EXPECT_TRUE(QDir(taskFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(CronTaskSchedulerTest, RefusesWhatCronCannotKeep)
{
    // The scheduler is built from a temporary CrontabCommand; it is used only inside this test.
    CronTaskScheduler scheduler(CrontabCommand(QStringLiteral("crontab"), user), Path(QStringLiteral("tasks")));
    ScheduledTask task;
    task.Name = QStringLiteral("idle");
    task.Application = QStringLiteral("/bin/true");
    // An idle trigger has no cron equivalent, so Save refuses it.
    task.Triggers = {TaskTrigger{TriggerKind::OnIdle}};
    EXPECT_THROW(scheduler.Save(task), Exception);
    task.Triggers = {Weekly()};
    // A weekly trigger with no day selected would never run, so Save refuses it as well.
    task.Triggers[0].DaysOfWeekMask = 0;
    EXPECT_THROW(scheduler.Save(task), Exception);
    // Neither refused save leaves a task behind.
    EXPECT_TRUE(scheduler.Tasks().isEmpty());
}
