// The properties dialog of one scheduled task ("<name> Properties").
#pragma once

#include "platform/scheduler/TaskScheduler.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class TTriggerPanels;

/// Tabs "Task" (program, parameters, start folder, creator), "Schedule" (last and next run, the
/// triggers `cbSchedule` and the selected one's panel), "Settings" (what the scheduler keeps of a
/// task's flags: `ckbDisabled`) and "Custom" (comments). OK saves the task in the scheduler;
/// Cancel leaves it untouched.
class TPropsDlg : public QDialog
{
    Q_OBJECT
public:
    TPropsDlg(scheduler::TaskScheduler &Scheduler, scheduler::ScheduledTask Task, QWidget *parent = nullptr);

private:
    QWidget *MakeTaskTab();
    QWidget *MakeScheduleTab();
    QWidget *MakeSettingsTab();
    QWidget *MakeCustomTab();
    // Keeps the shown trigger's panel in the task before another trigger is shown or saved.
    void KeepShownTrigger();
    void ShowTrigger(int Index);
    void Save();

    scheduler::TaskScheduler &FScheduler;
    scheduler::ScheduledTask FTask;
    int FShownTrigger = -1;
    QLineEdit *FApplication, *FParameters, *FWorkDir, *FCreator;
    QComboBox *FSchedule;
    QStackedWidget *FTriggerArea;
    TTriggerPanels *FPanels;
    QLabel *FEventText;
    QCheckBox *FDisabled;
    QPlainTextEdit *FComments;
};

/// Shows the properties of Task modally; true when the changes were saved.
bool ExecuteTaskProperties(scheduler::TaskScheduler &Scheduler, const scheduler::ScheduledTask &Task,
                           QWidget *Parent = nullptr);
