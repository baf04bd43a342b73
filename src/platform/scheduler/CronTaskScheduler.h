// The task store of Linux: the user's crontab, read and written through the crontab program.
// A task's properties live in its crontab block (see CronTaskFormat.h); its shell script and the
// record of its last run live in a folder of the program's data. Tasks run as the owner of the
// crontab: no account is chosen and no password is kept. The event triggers that cron cannot
// express (idle, log-on, session and workstation events) are not offered; start-up is @reboot.
#pragma once

#include "platform/scheduler/CronTaskFormat.h"
#include "platform/scheduler/CrontabCommand.h"
#include "platform/scheduler/TaskScheduler.h"

namespace scheduler {

class CronTaskScheduler : public TaskScheduler
{
public:
    // taskFolder holds the tasks' scripts and run records; it is created when missing.
    CronTaskScheduler(CrontabCommand crontab, QString taskFolder);

    void Reload() override;
    QList<ScheduledTask> Tasks() const override;
    std::optional<ScheduledTask> Find(const QString &name) const override;
    void Save(const ScheduledTask &task) override;
    void Remove(const QString &name) override;
    void RunNow(const QString &name) override;
    QString TargetComputer() const override;
    QList<TriggerKind> SupportedTriggerKinds() const override;
    bool AccountsSupported() const override { return false; }

    // The script that runs the task of that name.
    QString ScriptPath(const QString &name) const;

private:
    QString StatePath(const QString &name) const;
    // The task's run record read into task.
    void ReadRunRecord(ScheduledTask &task) const;
    void Check(const ScheduledTask &task) const;
    void WriteScript(const ScheduledTask &task) const;
    qsizetype IndexOf(const QString &name) const;
    void WriteCrontab();

    CrontabCommand Crontab;
    QString TaskFolder;
    QList<CrontabEntry> Entries;
};

} // namespace scheduler
