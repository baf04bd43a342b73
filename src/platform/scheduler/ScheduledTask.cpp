#include "platform/scheduler/ScheduledTask.h"

#include <QJsonArray>
#include <algorithm>
#include <QStringList>

namespace scheduler {

QString StatusText(int status)
{
    static const char *const texts[] = {"Ready",     "Running",  "Disabled",           "Has not run", "No more runs",
                                        "Not scheduled", "Terminated", "No valid triggers", "Unknown",     "Disabled",
                                        "Queued",    "Ready",    "Running"};
    return status >= 0 && status < 13 ? QString::fromLatin1(texts[status]) : QString();
}

std::optional<QDateTime> ScheduledTask::NextRunTime(const QDateTime &now) const
{
    if (Disabled)
        return std::nullopt;
    std::optional<QDateTime> first;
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
    if (Running)
        return TaskStatus::Running;
    if (Disabled)
        return TaskStatus::Disabled;
    if (Triggers.isEmpty())
        return TaskStatus::NoValidTriggers;
    const bool anyEvent = std::any_of(Triggers.begin(), Triggers.end(),
                                      [](const TaskTrigger &trigger) { return trigger.IsEventKind(); });
    if (!anyEvent && !NextRunTime(now))
        return TaskStatus::NoMoreRuns;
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
    for (const QJsonValue &trigger : json.value(QStringLiteral("triggers")).toArray())
        task.Triggers.append(TaskTrigger::FromJson(trigger.toObject()));
    return task;
}

} // namespace scheduler
