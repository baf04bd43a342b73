// The "Task Scheduler" window: the scheduler's tasks, run, deleted, edited and created.
#pragma once

#include "platform/scheduler/TaskScheduler.h"

#include <QDialog>

#include <memory>

class QMenu;
class QTreeWidgetItem;

namespace Ui {
class TTaskListForm;
}

/// Lists every task of its scheduler in `ListView` with the columns "Name", "Schedule", "Next Run
/// Time", "Last Run Time", "Status", "Creator" ("Never" for a time that is not set), and acts on
/// the selected rows through `acNew`, `acRun`, `acDelete`, `acProperties`, `acRefresh`. The form
/// owns its scheduler. A failure of the scheduler is shown in a message box and the list keeps its
/// rows until the next refresh.
class TTaskListForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTaskListForm(std::unique_ptr<scheduler::TaskScheduler> Scheduler, QWidget *parent = nullptr);
    ~TTaskListForm() override;

    /// The user's own scheduler: the crontab, with the tasks' scripts and run records in the data
    /// folder's "tasks/".
    static std::unique_ptr<scheduler::TaskScheduler> CreateDefaultScheduler();

    /// Reloads the scheduler and the whole list.
    void TaskSchedulerRefresh();
    /// Runs the new-task wizard with ApplicationName preset; refreshes the list when it finished.
    void NewTaskFor(const QString &ApplicationName);

    scheduler::TaskScheduler &Scheduler() { return *FScheduler; }

private:
    void FillRow(QTreeWidgetItem *Row, const scheduler::ScheduledTask &Task);
    static QString StatusOf(const scheduler::ScheduledTask &Task);
    QList<QTreeWidgetItem *> SelectedRows() const;
    void UpdateActions();
    void RunSelected();
    void DeleteSelected();
    void ShowProperties();
    void ShowPopup(const QPoint &Position);
    void ShowError(const QString &Text);

    std::unique_ptr<scheduler::TaskScheduler> FScheduler;
    std::unique_ptr<Ui::TTaskListForm> ui;
    QMenu *FPopSelected, *FPopView;
};
