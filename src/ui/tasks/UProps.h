// The properties dialog of one scheduled task ("<name> Properties").
#pragma once

#include "platform/scheduler/TaskScheduler.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TPropsDlg;
}

/// Tabs "Task" (program, parameters, start folder, creator), "Schedule" (last and next run, the
/// triggers `cbSchedule` and the selected one's panel), "Settings" (what the task's script can
/// honour: disabled, run on demand, mains power only, restarts after a failure, the longest run)
/// and "Custom" (comments). OK shows who the task runs as (`TfrmTaskAccount`) and then saves the
/// task in the scheduler; Cancel leaves it untouched.
class TPropsDlg : public QDialog
{
    Q_OBJECT
public:
    TPropsDlg(scheduler::TaskScheduler &Scheduler, scheduler::ScheduledTask Task, QWidget *parent = nullptr);
    ~TPropsDlg() override;

    /// A duration as typed ("15 minutes", "12 hours", "1 day") as an ISO 8601 duration: the
    /// number before the first blank with "D" when the unit word begins with "d", with "H" when it
    /// begins with "h", otherwise with "M". A text without a blank stays as it is.
    static QString DurationToIso(const QString &Text);
    /// The words of an ISO 8601 duration ("PT15M": "15 minutes"); a duration that is no whole
    /// number of days, hours or minutes keeps its ISO text.
    static QString IsoToDurationText(const QString &Iso);

private:
    void ReadTask();
    void ReadSettings();
    // Keeps the shown trigger's panel in the task before another trigger is shown or saved.
    void KeepShownTrigger();
    void ShowTrigger(int Index);
    void Browse();
    // Copies the Settings tab into Task; false (after saying why) when a duration is no duration.
    bool WriteSettings(scheduler::ScheduledTask &Task);
    void Save();

    scheduler::TaskScheduler &FScheduler;
    scheduler::ScheduledTask FTask;
    int FShownTrigger = -1;
    std::unique_ptr<Ui::TPropsDlg> ui;
};

/// Shows the properties of Task modally; true when the changes were saved.
bool ExecuteTaskProperties(scheduler::TaskScheduler &Scheduler, const scheduler::ScheduledTask &Task,
                           QWidget *Parent = nullptr);
