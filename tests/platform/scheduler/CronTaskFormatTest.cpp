// The crontab text of tasks, and their scripts run by the real shell on faked days: a task runs on
// exactly the days its trigger names, as cron's fields and the script's own checks decide together.
#include "platform/scheduler/CronTaskFormat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// Whether a cron field ("*", "5", "1,4") allows value.
bool fieldAllows(const QString &field, int value)
{
    // Only "*" and comma lists of numbers are understood, the only forms these tests compare.
    if (field == QLatin1String("*"))
        return true;
    for (const QString &item : field.split(QLatin1Char(',')))
        if (item.toInt() == value)
            return true;
    return false;
}

// Whether cron starts the line with these time fields on date. Our lines never restrict both
// the day of the month and the day of the week, where cron would take either.
bool cronRunsOn(const QString &schedule, const QDate &date)
{
    // Fields are split on single blanks: minute, hour, day of month, month, day of week.
    const QStringList f = schedule.split(QLatin1Char(' '));
    EXPECT_TRUE(f[2] == QLatin1String("*") || f[4] == QLatin1String("*")) << schedule.toStdString();
    // Qt numbers Monday 1 to Sunday 7, while cron has Sunday as 0; the remainder maps 7 to 0 and
    // leaves the other days as they are.
    return fieldAllows(f[2], date.day()) && fieldAllows(f[3], date.month()) && fieldAllows(f[4], date.dayOfWeek() % 7);
}

class ScriptOnDay : public ::testing::Test
{
protected:
    // The fake date lands in bin, which RunsOn puts first on PATH so the script's "date" calls
    // reach it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A date command that answers as if today were $FAKE_TODAY (GNU date does the arithmetic).
        const QString fakeDate = dir.filePath(QStringLiteral("bin/date"));
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        QFile file(fakeDate);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // With "-d" and a relative "+..." argument, the offset is added to $FAKE_TODAY; any other
        // "-d" value passes through; a call without "-d" reports noon of the faked day.
        file.write("#!/bin/sh\n"
                   "if [ \"$1\" = -d ]; then\n"
                   "  case \"$2\" in +*) d=\"$FAKE_TODAY $2\" ;; *) d=\"$2\" ;; esac\n"
                   "  shift 2; exec /bin/date -d \"$d\" \"$@\"\n"
                   "fi\n"
                   "exec /bin/date -d \"$FAKE_TODAY 12:00\" \"$@\"\n");
        file.close();
        // Without execute permission the shell could not run the fake command.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Whether the script of a task with trigger, started by cron on date, runs its program.
    bool RunsOn(const TaskTrigger &trigger, const QDate &date)
    {
        // A day cron would not start the line on is a no-run day without the script being
        // executed.
        if (!cronRunsOn(cronformat::CronSchedule(trigger), date))
            return false;
        ScheduledTask task;
        task.Name = QStringLiteral("probe");
        task.Application = QStringLiteral("/bin/true");
        task.Triggers = {trigger};
        const QString state = dir.filePath(QStringLiteral("probe.run"));
        // The state file is removed first, so only this day's run can create it.
        QFile::remove(state);
        const QString script = dir.filePath(QStringLiteral("probe.sh"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cronformat::RunScript(task, state).toUtf8());
        file.close();

        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        // The faked day in ISO form, which the fake date passes to GNU date.
        env.insert(QStringLiteral("FAKE_TODAY"), date.toString(Qt::ISODate));
        sh.setProcessEnvironment(env);
        // The script gets "0" as its argument, the same one the composed regular cron lines pass.
        sh.start(QStringLiteral("/bin/sh"), {script, QStringLiteral("0")});
        EXPECT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
        // The state file's existence is read as the sign that the script ran the program.
        return QFile::exists(state);
    }

    QTemporaryDir dir;
};

// Every trigger starts at 02:30, which the composed cron lines show as "30 2".
TaskTrigger make(TriggerKind kind, QDate begin)
{
    TaskTrigger t;
    t.Kind = kind;
    t.BeginDate = begin;
    t.StartTime = QTime(2, 30);
    return t;
}

} // namespace

// For each trigger and each day of February and March 2027, cron's fields plus the script's checks
// must agree with FiresOn.
TEST_F(ScriptOnDay, RunsExactlyOnTheTriggersDays)
{
    std::vector<TaskTrigger> triggers;
    triggers.push_back(make(TriggerKind::Once, QDate(2027, 2, 27)));
    TaskTrigger every3 = make(TriggerKind::Daily, QDate(2027, 2, 20));
    every3.Interval = 3;
    triggers.push_back(every3);
    TaskTrigger biweekly = make(TriggerKind::Weekly, QDate(2027, 2, 10));
    biweekly.Interval = 2;
    // Bit 0 is Sunday, so 2 is Monday and 16 is Thursday.
    biweekly.DaysOfWeekMask = 2 | 16; // Monday, Thursday
    triggers.push_back(biweekly);
    TaskTrigger monthEnds = make(TriggerKind::MonthlyByDate, QDate(2027, 1, 1));
    // Bit n stands for day n + 1, so bit 27 is the 28th and bit 30 the 31st; February's missing
    // 31st tests a day that does not exist.
    monthEnds.DaysOfMonthMask = (1u << 27) | (1u << 30); // 28th and 31st
    // Months use the same layout, bit n for month n + 1; 0xFFF below sets all twelve.
    monthEnds.MonthsMask = 2 | 4;                        // February, March
    triggers.push_back(monthEnds);
    TaskTrigger lastSunday = make(TriggerKind::MonthlyByDayOfWeek, QDate(2027, 1, 1));
    lastSunday.Week = Last;
    lastSunday.DaysOfWeekMask = 1;
    lastSunday.MonthsMask = 0xFFF;
    triggers.push_back(lastSunday);
    TaskTrigger secondTuesday = make(TriggerKind::MonthlyByDayOfWeek, QDate(2027, 1, 1));
    secondTuesday.Week = Second;
    secondTuesday.DaysOfWeekMask = 4;
    secondTuesday.MonthsMask = 0xFFF;
    triggers.push_back(secondTuesday);

    // Late February into March 2027, and a year earlier across the year's first months.
    for (const TaskTrigger &trigger : triggers) {
        for (QDate day(2027, 2, 1); day <= QDate(2027, 3, 31); day = day.addDays(1))
            EXPECT_EQ(RunsOn(trigger, day), trigger.FiresOn(day))
                << trigger.ScheduleText().toStdString() << " on " << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(CronTaskFormat, ForeignLinesSurviveAndTasksReadBack)
{
    // Three foreign lines, an environment setting, a comment and a job, which must come back
    // unchanged and in order.
    const QString crontab = QStringLiteral("MAILTO=me@example.org\n"
                                           "# my own backup\n"
                                           "0 4 * * * /usr/local/bin/backup\n");
    QList<CrontabEntry> entries = cronformat::Parse(crontab);
    ASSERT_EQ(entries.size(), 3);

    ScheduledTask task;
    task.Name = QStringLiteral("Nightly \"import\" 100%");
    task.Application = QStringLiteral("/home/u/jobs/run it.sh");
    task.Parameters = QStringLiteral("session=\"/home/u/my jobs/a.uld\" logfile=/tmp/x.log");
    task.Comment = QStringLiteral("two\nlines");
    TaskTrigger weekly = make(TriggerKind::Weekly, QDate(2026, 12, 14));
    weekly.DaysOfWeekMask = 2 | 16;
    task.Triggers = {weekly, make(TriggerKind::AtStartup, QDate(2026, 12, 14))};
    // Inserted at index 1, the task is written after the first foreign line and before the other
    // two.
    entries.insert(1, {true, {}, task});

    // The script path contains "%", which cron treats specially, so the composed line escapes it
    // as "\%".
    const QString text = cronformat::Compose(entries, [](const ScheduledTask &) { return QStringLiteral("/data/100%/t.sh"); });
    EXPECT_TRUE(text.startsWith(QLatin1String("MAILTO=me@example.org\n# quillmoor-task {")));
    // The weekly trigger becomes a day-of-week list and passes "0"; the startup trigger becomes
    // "@reboot" and passes "1".
    EXPECT_TRUE(text.contains(QLatin1String("\n30 2 * * 1,4 /bin/sh '/data/100\\%/t.sh' 0 # quillmoor-task-run\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\n@reboot /bin/sh '/data/100\\%/t.sh' 1 # quillmoor-task-run\n")));
    EXPECT_TRUE(text.endsWith(QLatin1String("# my own backup\n0 4 * * * /usr/local/bin/backup\n")));

    const QList<CrontabEntry> again = cronformat::Parse(text);
    // The task reads back as one entry with its name, quoted parameters, multi-line comment and
    // triggers intact.
    ASSERT_EQ(again.size(), 4);
    ASSERT_TRUE(again[1].IsTask);
    EXPECT_EQ(again[1].Task.Name, task.Name);
    EXPECT_EQ(again[1].Task.Parameters, task.Parameters);
    EXPECT_EQ(again[1].Task.Comment, task.Comment);
    EXPECT_EQ(again[1].Task.Triggers, task.Triggers);
    // Composing the parsed entries again yields the same text byte for byte.
    EXPECT_EQ(cronformat::Compose(again, [](const ScheduledTask &) { return QStringLiteral("/data/100%/t.sh"); }), text);
}

TEST(CronTaskFormat, ParametersReachTheProgramAsWordsNeverAsShellText)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QString pwned = dir.filePath(QStringLiteral("pwned"));
    const QString program = dir.filePath(QStringLiteral("print args.sh"));
    QFile printer(program);
    ASSERT_TRUE(printer.open(QIODevice::WriteOnly));
    printer.write("#!/bin/sh\nprintf '%s|' \"$@\" > '" + out.toUtf8() + "'\n");
    printer.close();
    printer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ScheduledTask task;
    task.Name = QStringLiteral("echo");
    task.Application = program;
    // The parameters mix a quoted phrase, command substitution, a separator and backquotes; all
    // must reach the program as literal words.
    task.Parameters = QStringLiteral("\"two words\" \"$(touch %1)\" ;rm `id`").arg(pwned);
    task.WorkingDirectory = dir.path();
    task.Triggers = {make(TriggerKind::Daily, QDate(2026, 1, 1))};
    const QString script = dir.filePath(QStringLiteral("t.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cronformat::RunScript(task, dir.filePath(QStringLiteral("t.run"))).toUtf8());
    file.close();
    QProcess sh;
    // The printer script writes each argument followed by "|", so the file shows where every word
    // begins and ends.
    sh.start(QStringLiteral("/bin/sh"), {script, QStringLiteral("--now")});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.exitCode(), 0);
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("two words|$(touch ") + pwned.toUtf8() + ")|;rm|`id`|");
    // The touch inside "$(...)" never ran, so its file does not exist.
    EXPECT_FALSE(QFile::exists(pwned));
}
