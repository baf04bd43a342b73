/*
 * Works out a task's views (next run, schedule text, status) by combining its triggers, and maps
 * its form properties to and from JSON. Status passes its now on to NextRunTime, so both judge the
 * same moment.
 */
#include "platform/scheduler/ScheduledTask.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace scheduler {

QString StatusText(int status)
{
    static const char *const texts[] = {"Ready",     "Running",  "Disabled",           "Has not run", "No more runs",
                                        "Not scheduled", "Terminated", "No valid triggers", "Unknown",     "Disabled",
                                        "Queued",    "Ready",    "Running"};
    // Any status outside 0 to 12 gives an empty text.
    return status >= 0 && status < 13 ? QString::fromLatin1(texts[status]) : QString();
}

std::optional<qint64> DurationSeconds(const QString &duration)
{
    static const QRegularExpression pattern(
        QStringLiteral("^P(?:(\\d+)D)?(?:T(?=\\d)(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
    const QRegularExpressionMatch match = pattern.match(duration);
    // Every part of the pattern is optional, so the bare text P would match and is refused here.
    // The lookahead after T refuses a T with nothing after it, such as PT, and any text not
    // starting with P fails.
    if (!match.hasMatch() || duration == QLatin1String("P"))
        return std::nullopt;
    const qint64 units[] = {86400, 3600, 60, 1};
    qint64 seconds = 0;
    for (int i = 0; i < 4; ++i) {
        // Nine digits a part keep the sum far from overflowing.
        const QString part = match.captured(i + 1);
        if (part.size() > 9)
            return std::nullopt;
        // An unmatched part captures an empty text, which counts as 0. For P1DT2H: 1 × 86400 + 2 ×
        // 3600 = 93600 seconds; PT90M gives 90 × 60 = 5400.
        seconds += part.toLongLong() * units[i];
    }
    return seconds;
}

std::optional<QDateTime> ScheduledTask::NextRunTime(const QDateTime &now) const
{
    if (Disabled)
        return std::nullopt;
    std::optional<QDateTime> first;
    // Event triggers and triggers with no run left give none and so never win; the earliest
    // remaining time wins, and with none at all the task has no next run.
    for (const TaskTrigger &trigger : Triggers) {
        const auto next = trigger.NextRunAfter(now);
        if (next && (!first || *next < *first))
            first = next;
    }
    return first;
}

QString ScheduledTask::ScheduleText() const
{
    QStringList texts;
    for (const TaskTrigger &trigger : Triggers)
        texts << trigger.ScheduleText();
    return texts.isEmpty() ? QStringLiteral("No triggers") : texts.join(QStringLiteral("; "));
}

TaskStatus ScheduledTask::Status(const QDateTime &now) const
{
    // The checks run in order of precedence: a running task shows Running even when it is
    // disabled.
    if (Running)
        return TaskStatus::Running;
    if (Disabled)
        return TaskStatus::Disabled;
    if (Triggers.isEmpty())
        return TaskStatus::NoValidTriggers;
    const bool anyEvent = std::any_of(Triggers.begin(), Triggers.end(),
                                      [](const TaskTrigger &trigger) { return trigger.IsEventKind(); });
    // A task with any event trigger can always fire again, so only a task whose time triggers all
    // have no run left has no more runs.
    if (!anyEvent && !NextRunTime(now))
        return TaskStatus::NoMoreRuns;
    // Otherwise the status tells only whether a run has been recorded.
    return LastRunTime ? TaskStatus::Ready : TaskStatus::HasNotRun;
}

QJsonObject ScheduledTask::ToJson() const
{
    QJsonArray triggers;
    for (const TaskTrigger &trigger : Triggers)
        triggers.append(trigger.ToJson());
    return QJsonObject{
        {QStringLiteral("name"), Name},
        {QStringLiteral("application"), Application},
        {QStringLiteral("parameters"), Parameters},
        {QStringLiteral("workingDirectory"), WorkingDirectory},
        {QStringLiteral("comment"), Comment},
        {QStringLiteral("creator"), Creator},
        {QStringLiteral("account"), AccountName},
        {QStringLiteral("disabled"), Disabled},
        {QStringLiteral("triggers"), triggers},
        {QStringLiteral("allowRunOnDemand"), AllowRunOnDemand},
        {QStringLiteral("startOnlyOnAcPower"), StartOnlyOnAcPower},
        {QStringLiteral("restartInterval"), RestartInterval},
        {QStringLiteral("restartCount"), RestartCount},
        {QStringLiteral("executionTimeLimit"), ExecutionTimeLimit},
    };
}

ScheduledTask ScheduledTask::FromJson(const QJsonObject &json)
{
    ScheduledTask task;
    task.Name = json.value(QStringLiteral("name")).toString();
    task.Application = json.value(QStringLiteral("application")).toString();
    task.Parameters = json.value(QStringLiteral("parameters")).toString();
    task.WorkingDirectory = json.value(QStringLiteral("workingDirectory")).toString();
    task.Comment = json.value(QStringLiteral("comment")).toString();
    task.Creator = json.value(QStringLiteral("creator")).toString();
    task.AccountName = json.value(QStringLiteral("account")).toString();
    task.Disabled = json.value(QStringLiteral("disabled")).toBool();
    // Records written before a setting existed read as its default.
    const ScheduledTask defaults;
    // The defaults come from a default-built task, so changing a member's initializer changes how
    // older records read.
    task.AllowRunOnDemand = json.value(QStringLiteral("allowRunOnDemand")).toBool(defaults.AllowRunOnDemand);
    task.StartOnlyOnAcPower = json.value(QStringLiteral("startOnlyOnAcPower")).toBool(defaults.StartOnlyOnAcPower);
    task.RestartInterval = json.value(QStringLiteral("restartInterval")).toString(defaults.RestartInterval);
    task.RestartCount = json.value(QStringLiteral("restartCount")).toInt(defaults.RestartCount);
    // A missing limit reads as empty, which means no limit.
    task.ExecutionTimeLimit = json.value(QStringLiteral("executionTimeLimit")).toString();
    // A missing or non-array triggers value gives a task with no triggers.
    for (const QJsonValue &trigger : json.value(QStringLiteral("triggers")).toArray())
        task.Triggers.append(TaskTrigger::FromJson(trigger.toObject()));
    return task;
}

} // namespace scheduler
