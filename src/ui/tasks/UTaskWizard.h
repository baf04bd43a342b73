// The five-page "Scheduled task wizard" that creates one task in a scheduler.
#pragma once

#include "platform/scheduler/TaskScheduler.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TNewTaskWizard;
}

/// Pages: `tsCustomData` (what runs), `tsTaskName` (name and trigger kind), `tsTriggerDetails`,
/// `tsAccountInfo`, `tsFinished`. The wizard offers only the trigger kinds its scheduler keeps.
/// The task is built in memory and saved in the scheduler only by Finish, so Cancel, or Back to
/// the name page, leaves the scheduler as it was. Where the scheduler runs every task as the
/// owner of its store, the account page says so and no password is asked for.
class TNewTaskWizard : public QDialog
{
    Q_OBJECT
public:
    explicit TNewTaskWizard(scheduler::TaskScheduler &Scheduler, QWidget *parent = nullptr);
    ~TNewTaskWizard() override;

    /// Presets the program the task runs (replacing the default, the running program).
    void SetApplication(const QString &ApplicationName);
    /// The task saved by Finish; none before.
    const std::optional<scheduler::ScheduledTask> &SavedTask() const { return FSaved; }

    /// The account the scheduler's tasks run as when accounts cannot be chosen.
    static QString CurrentUserName();

private:
    void FillKinds();
    void ShowAccountRule();
    void Browse();

    void Next();
    void Back();
    void GoTo(QWidget *Page);
    void UpdateButtons();
    // The kind the chosen "Perform this task" entry names (monthly as the monthly panel says).
    std::optional<scheduler::TriggerKind> ChosenKind() const;
    // Creates the task (asking before it replaces one of the same name); false when refused.
    bool MakeTask();
    void Finish();

    scheduler::TaskScheduler &FScheduler;
    std::unique_ptr<Ui::TNewTaskWizard> ui;

    std::optional<scheduler::ScheduledTask> FTask;
    std::optional<scheduler::ScheduledTask> FSaved;
};

/// Runs the wizard modally with ApplicationName preset when not empty; true when the user
/// finished it, Task then holding the saved task.
bool ExecuteNewTaskWizard(scheduler::TaskScheduler &Scheduler, std::optional<scheduler::ScheduledTask> &Task,
                          const QString &ApplicationName, QWidget *Parent = nullptr);
