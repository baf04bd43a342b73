// One scheduled task as the task forms read and write it: what runs, where, for whom and when,
// plus what the scheduler knows of its runs.
#pragma once

#include "platform/scheduler/TaskTrigger.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace scheduler {

// The status values the task list shows ("Ready", "Running", …); the numbers are the scheduler's.
enum class TaskStatus {
    Ready = 0,
    Running = 1,
    Disabled = 2,
    HasNotRun = 3,
    NoMoreRuns = 4,
    NotScheduled = 5,
    Terminated = 6,
    NoValidTriggers = 7,
};

// The task list's text of a status value 0 to 12.
QString StatusText(int status);

// The seconds of an ISO 8601 duration of days, hours, minutes and seconds ("P1DT2H", "PT90M");
// none for any other text.
std::optional<qint64> DurationSeconds(const QString &duration);

struct ScheduledTask
{
    // Unique within the scheduler, compared without regard to case.
    QString Name;
    QString Application;
    // One command-line text; split into arguments as a shell splits double-quoted words.
    QString Parameters;
    QString WorkingDirectory;
    QString Comment;
    QString Creator;
    // Who the task runs as. On Linux a task always runs as the owner of the crontab that holds
    // it, and no password is ever kept.
    QString AccountName;
    bool Disabled = false;
    QList<TaskTrigger> Triggers;

    // Settings the task's own script honours. Durations are ISO 8601 texts ("PT15M", "PT12H",
    // "P1D"); see DurationSeconds.
    // Whether Run may start the task apart from its triggers.
    bool AllowRunOnDemand = true;
    // Start only while the computer runs on mains power; a computer without a battery always does.
    bool StartOnlyOnAcPower = false;
    // A run that exits with a non-zero code is started again after RestartInterval, at most
    // RestartCount (0 to 1000) times.
    QString RestartInterval = QStringLiteral("PT15M");
    int RestartCount = 0;
    // A run still going after this long is stopped; empty for no limit.
    QString ExecutionTimeLimit;

    // What the task's own runs recorded; read only.
    std::optional<QDateTime> LastRunTime;
    std::optional<int> LastExitCode;
    bool Running = false;

    // The first run strictly after now of any enabled trigger.
    std::optional<QDateTime> NextRunTime(const QDateTime &now = QDateTime::currentDateTime()) const;
    // The triggers' readable descriptions, one after another.
    QString ScheduleText() const;
    TaskStatus Status(const QDateTime &now = QDateTime::currentDateTime()) const;

    // The properties the task forms set (not its run records).
    QJsonObject ToJson() const;
    static ScheduledTask FromJson(const QJsonObject &json);
};

} // namespace scheduler
