/*
 * Keeps scheduled tasks in a user's crontab through a CrontabCommand, with each task's script and
 * run record in a task folder. Entries mirrors the parsed crontab. Save and Remove change it, and
 * WriteCrontab writes all of it back, reloading it from the crontab when the write fails. Tasks
 * come back with the account name and their last run, read from the record that the script writes.
 * Lookups ignore case, and so do the file names built through TaskId.
 */
#include "platform/scheduler/CronTaskScheduler.h"

#include "platform/scheduler/CronTaskFormat.h"
#include "util/Exception.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>

namespace scheduler {

CronTaskScheduler::CronTaskScheduler(CrontabCommand crontab, QString taskFolder)
    : Crontab(std::move(crontab)), TaskFolder(std::move(taskFolder))
{
    if (!QDir().mkpath(TaskFolder))
        throw Exception(QStringLiteral("Cannot create the task folder \"%1\"").arg(TaskFolder));
    // The crontab is read here and afterwards only by Reload.
    Reload();
}

void CronTaskScheduler::Reload()
{
    Entries = cronformat::Parse(Crontab.Read());
}

QList<ScheduledTask> CronTaskScheduler::Tasks() const
{
    QList<ScheduledTask> tasks;
    for (const CrontabEntry &entry : Entries) {
        if (!entry.IsTask)
            continue;
        ScheduledTask task = entry.Task;
        // The account name is not stored (Save clears it) but filled in from the crontab's user on
        // each read.
        task.AccountName = Crontab.UserName();
        ReadRunRecord(task);
        tasks.append(task);
    }
    return tasks;
}

std::optional<ScheduledTask> CronTaskScheduler::Find(const QString &name) const
{
    // The full list, with every run record read, is built before matching.
    for (const ScheduledTask &task : Tasks())
        if (task.Name.compare(name, Qt::CaseInsensitive) == 0)
            return task;
    return std::nullopt;
}

void CronTaskScheduler::Check(const ScheduledTask &task) const
{
    if (task.Name.trimmed().isEmpty())
        throw Exception(QStringLiteral("A task needs a name"));
    for (const QChar c : task.Name)
        if (c.category() == QChar::Other_Control)
            throw Exception(QStringLiteral("A task name may not hold control characters"));
    if (task.Application.isEmpty())
        throw Exception(QStringLiteral("The task \"%1\" names no program to run").arg(task.Name));
    // RestartCount must lie in 0..1000 and, with restarts, the interval must parse as a duration;
    // an empty time limit is allowed.
    if (task.RestartCount < 0 || task.RestartCount > 1000)
        throw Exception(QStringLiteral("The task \"%1\" may restart 0 to 1000 times").arg(task.Name));
    if (task.RestartCount > 0 && !DurationSeconds(task.RestartInterval))
        throw Exception(QStringLiteral("The restart interval \"%1\" of the task \"%2\" is not a duration")
                            .arg(task.RestartInterval, task.Name));
    if (!task.ExecutionTimeLimit.isEmpty() && !DurationSeconds(task.ExecutionTimeLimit))
        throw Exception(QStringLiteral("The time limit \"%1\" of the task \"%2\" is not a duration")
                            .arg(task.ExecutionTimeLimit, task.Name));
    const QList<TriggerKind> supported = SupportedTriggerKinds();
    for (const TaskTrigger &trigger : task.Triggers) {
        if (!supported.contains(trigger.Kind))
            throw Exception(QStringLiteral("The trigger \"%1\" of the task \"%2\" is not available on this system")
                                .arg(trigger.ScheduleText(), task.Name));
        // Only the seven weekday bits and twelve month bits count; masks leaving no day or month
        // would give cron an empty field.
        const bool noDays = (trigger.Kind == TriggerKind::Weekly || trigger.Kind == TriggerKind::MonthlyByDayOfWeek)
                            && (trigger.DaysOfWeekMask & 0x7F) == 0;
        const bool noMonthDays = trigger.Kind == TriggerKind::MonthlyByDate && trigger.DaysOfMonthMask == 0;
        const bool noMonths = (trigger.Kind == TriggerKind::MonthlyByDate || trigger.Kind == TriggerKind::MonthlyByDayOfWeek)
                              && (trigger.MonthsMask & 0xFFF) == 0;
        if (noDays || noMonthDays || noMonths)
            throw Exception(QStringLiteral("The trigger \"%1\" of the task \"%2\" never runs").arg(trigger.ScheduleText(), task.Name));
    }
}

void CronTaskScheduler::Save(const ScheduledTask &task)
{
    Check(task);
    ScheduledTask stored = task;
    stored.AccountName.clear();
    // The script is written before the crontab, so no cron line points at a script not yet
    // written.
    WriteScript(stored);
    const qsizetype index = IndexOf(task.Name);
    // A name matching without regard to case replaces that task in place, keeping its position
    // among the crontab's lines.
    if (index >= 0)
        Entries[index].Task = stored;
    else
        Entries.append({true, {}, stored});
    WriteCrontab();
}

void CronTaskScheduler::Remove(const QString &name)
{
    const qsizetype index = IndexOf(name);
    if (index < 0)
        throw Exception(QStringLiteral("There is no task \"%1\"").arg(name));
    Entries.removeAt(index);
    WriteCrontab();
    // The crontab changes first; failures to remove the files are ignored.
    for (const QString &path : {ScriptPath(name), StatePath(name), StatePath(name) + QStringLiteral(".out")})
        QFile::remove(path);
}

void CronTaskScheduler::RunNow(const QString &name)
{
    const qsizetype index = IndexOf(name);
    if (index < 0)
        throw Exception(QStringLiteral("There is no task \"%1\"").arg(name));
    if (!Entries[index].Task.AllowRunOnDemand)
        throw Exception(QStringLiteral("The task \"%1\" may not be run on demand").arg(name));
    // --now skips the trigger guards, but the power check and run record still apply; the run is
    // detached, so its outcome shows only in the record.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), {ScriptPath(name), QStringLiteral("--now")}))
        throw Exception(QStringLiteral("Cannot start the task \"%1\"").arg(name));
}

QString CronTaskScheduler::TargetComputer() const
{
    return QSysInfo::machineHostName();
}

QList<TriggerKind> CronTaskScheduler::SupportedTriggerKinds() const
{
    return {TriggerKind::Once,          TriggerKind::Daily,           TriggerKind::Weekly,
            TriggerKind::MonthlyByDate, TriggerKind::MonthlyByDayOfWeek, TriggerKind::AtStartup};
}

QString CronTaskScheduler::ScriptPath(const QString &name) const
{
    return QDir(TaskFolder).filePath(cronformat::TaskId(name) + QStringLiteral(".sh"));
}

QString CronTaskScheduler::StatePath(const QString &name) const
{
    return QDir(TaskFolder).filePath(cronformat::TaskId(name) + QStringLiteral(".run"));
}

void CronTaskScheduler::ReadRunRecord(ScheduledTask &task) const
{
    QFile file(StatePath(task.Name));
    // A missing record leaves the run fields unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::optional<qint64> started, ended;
    std::optional<int> exitCode;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        bool ok = false;
        const qint64 value = line.mid(eq + 1).trimmed().toLongLong(&ok);
        // Lines without '=' or an integer value are skipped.
        if (eq < 0 || !ok)
            continue;
        const QByteArray key = line.left(eq);
        if (key == "started")
            started = value;
        else if (key == "ended")
            ended = value;
        else if (key == "exit")
            exitCode = static_cast<int>(value);
    }
    if (started)
        task.LastRunTime = QDateTime::fromSecsSinceEpoch(*started);
    // The script writes a start-only record while the program runs, so started without ended means
    // running.
    task.Running = started && !ended;
    task.LastExitCode = exitCode;
}

void CronTaskScheduler::WriteScript(const ScheduledTask &task) const
{
    QSaveFile file(ScriptPath(task.Name));
    // QSaveFile replaces the script only on commit, so cron never runs a half-written one; then
    // only the owner may read, write and execute it.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(cronformat::RunScript(task, StatePath(task.Name)).toUtf8()) < 0 || !file.commit())
        throw Exception(QStringLiteral("Cannot write the script of the task \"%1\": %2").arg(task.Name, file.errorString()));
    QFile::setPermissions(ScriptPath(task.Name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

qsizetype CronTaskScheduler::IndexOf(const QString &name) const
{
    for (qsizetype i = 0; i < Entries.size(); ++i)
        if (Entries[i].IsTask && Entries[i].Task.Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CronTaskScheduler::WriteCrontab()
{
    try {
        // On any failure Entries is read back from the crontab so it matches what cron holds, and
        // the error is passed on.
        Crontab.Write(cronformat::Compose(Entries, [this](const ScheduledTask &task) { return ScriptPath(task.Name); }));
    } catch (...) {
        // What the crontab holds is what counts: forget the refused change.
        Reload();
        throw;
    }
}

} // namespace scheduler
