// The task store behind the scheduled-task forms. On Windows the Task Scheduler can stand behind
// it; on Linux `CronTaskScheduler` keeps tasks in the user's crontab. Every operation either does
// what it says or throws Exception with the scheduler's reason; nothing is dropped silently.
#pragma once

#include "platform/scheduler/ScheduledTask.h"

#include <QList>
#include <QString>

#include <optional>

namespace scheduler {

class TaskScheduler
{
public:
    virtual ~TaskScheduler() = default;

    // Reads the task list again from the store.
    virtual void Reload() = 0;
    // The tasks as last read, in the store's order.
    virtual QList<ScheduledTask> Tasks() const = 0;
    virtual std::optional<ScheduledTask> Find(const QString &name) const = 0;
    // Creates the task, or replaces the task of the same name (compared without regard to case).
    virtual void Save(const ScheduledTask &task) = 0;
    // Removes the task of that name; an unknown name is an error.
    virtual void Remove(const QString &name) = 0;
    // Starts the task now, apart from its triggers; its run is recorded like a scheduled one.
    virtual void RunNow(const QString &name) = 0;
    // The computer whose tasks these are, for the list's header.
    virtual QString TargetComputer() const = 0;
    // The trigger kinds this scheduler can keep; the forms offer no others.
    virtual QList<TriggerKind> SupportedTriggerKinds() const = 0;
    // Whether a task's account can be chosen (with a password); false where a task always runs as
    // the user who owns the store.
    virtual bool AccountsSupported() const = 0;
};

} // namespace scheduler
