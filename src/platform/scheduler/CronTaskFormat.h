// How a task is written into a crontab: a marker comment holding the task's properties as one line
// of JSON, followed by one cron line per trigger. Each cron line runs the task's own shell script,
// which checks what cron cannot express (intervals of days and weeks, the week of the month, the
// begin date and the year of a one-time run), records the run, and runs the task's program.
// Lines of the crontab that are not ours pass through untouched.
#pragma once

#include "platform/scheduler/ScheduledTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace scheduler {

struct CrontabEntry
{
    // A task block, or a line that is not ours (kept as it was).
    bool IsTask = false;
    QString ForeignLine;
    ScheduledTask Task;
};

namespace cronformat {

// The marker that starts a task's block.
inline constexpr char kMarker[] = "# quillmoor-task ";

// A file-system-safe identity of a task name (the same for names that differ only in case).
QString TaskId(const QString &name);
// The cron time fields of trigger ("30 2 * * 1,4", "@reboot").
QString CronSchedule(const TaskTrigger &trigger);
// The text of the script that runs task; statePath is where it records its runs.
QString RunScript(const ScheduledTask &task, const QString &statePath);
// text quoted for the POSIX shell.
QString ShellQuote(const QString &text);

QList<CrontabEntry> Parse(const QString &crontab);
// The crontab text of entries; scriptPathOf gives each task's script.
QString Compose(const QList<CrontabEntry> &entries, const std::function<QString(const ScheduledTask &)> &scriptPathOf);

} // namespace cronformat
} // namespace scheduler
