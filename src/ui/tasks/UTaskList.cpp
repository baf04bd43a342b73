/*
 * Lists the tasks of one scheduler in a tree widget and runs New, Run, Delete, Properties and
 * Refresh on its rows. The form owns its scheduler; TaskSchedulerRefresh reloads it and rebuilds
 * every row through FillRow, while the other actions find a task by the text of its name column,
 * so rows and tasks are matched by name. UpdateActions enables the actions from the current
 * selection and runs after each change of rows or selection. Two context menus share the same
 * actions, one for a selection and one for empty space.
 */
#include "ui/tasks/UTaskList.h"

#include "log/ULog.h"
#include "platform/scheduler/CronTaskScheduler.h"
#include "ui/tasks/UProps.h"
#include "ui/tasks/UTaskWizard.h"

#include "ui_UTaskList.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>

using scheduler::ScheduledTask;

namespace {

// Column order of the tree; the widths in the constructor follow the same order.
enum Column { colName, colSchedule, colNextRun, colLastRun, colStatus, colCreator };

QString TimeText(const std::optional<QDateTime> &Time)
{
    // Short locale format for the list, where the properties dialog uses the long one.
    return Time ? QLocale().toString(*Time, QLocale::ShortFormat) : QStringLiteral("Never");
}

} // namespace

TTaskListForm::TTaskListForm(std::unique_ptr<scheduler::TaskScheduler> Scheduler, QWidget *parent)
    : QDialog(parent), FScheduler(std::move(Scheduler)), ui(std::make_unique<Ui::TTaskListForm>())
{
    ui->setupUi(this);
    const QStyle *st = style();
    ui->acNew->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    ui->acRun->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
    ui->acDelete->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    ui->acProperties->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->acRefresh->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    ui->acDelete->setShortcut(QKeySequence::Delete);
    ui->acRefresh->setShortcut(QKeySequence::Refresh);
    const QList<QAction *> actions{ui->acNew, ui->acRun, ui->acDelete, ui->acProperties, ui->acRefresh};
    // The shortcuts work wherever the focus is in the window.
    addActions(actions);
    // Hovering an action shows its status tip for three seconds.
    for (QAction *action : actions)
        connect(action, &QAction::hovered, ui->StatusBar1,
                [this, action] { ui->StatusBar1->showMessage(action->statusTip(), 3000); });
    // One width per Column value in the same order; 123 is also the least width kept for the time
    // columns after a refresh.
    const int widths[] = {148, 200, 123, 123, 80, 90};
    for (int c = 0; c < 6; ++c)
        ui->ListView->setColumnWidth(c, widths[c]);

    // Both menus are built once and reuse the actions, so their enabled states come from
    // UpdateActions.
    FPopSelected = new QMenu(this);
    FPopSelected->setObjectName(QStringLiteral("popSelected"));
    FPopSelected->addAction(ui->acRun);
    FPopSelected->addSeparator();
    FPopSelected->addActions({ui->acDelete, ui->acProperties});
    FPopView = new QMenu(this);
    FPopView->setObjectName(QStringLiteral("popView"));
    FPopView->addAction(ui->acNew);
    FPopView->addSeparator();
    FPopView->addAction(ui->acRefresh);

    // A new task started from the toolbar has no program proposed.
    connect(ui->acNew, &QAction::triggered, this, [this] { NewTaskFor(QString()); });
    connect(ui->acRun, &QAction::triggered, this, &TTaskListForm::RunSelected);
    connect(ui->acDelete, &QAction::triggered, this, &TTaskListForm::DeleteSelected);
    connect(ui->acProperties, &QAction::triggered, this, &TTaskListForm::ShowProperties);
    connect(ui->acRefresh, &QAction::triggered, this, &TTaskListForm::TaskSchedulerRefresh);
    connect(ui->ListView, &QTreeWidget::itemSelectionChanged, this, &TTaskListForm::UpdateActions);
    // A double-click passes the same enabled test as the action, so it opens properties only with
    // exactly one row selected.
    connect(ui->ListView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (ui->acProperties->isEnabled())
            ShowProperties();
    });
    connect(ui->ListView, &QWidget::customContextMenuRequested, this, &TTaskListForm::ShowPopup);
    // The list is filled during construction; a load error appears as a message box over the form.
    TaskSchedulerRefresh();
}

TTaskListForm::~TTaskListForm() = default;

std::unique_ptr<scheduler::TaskScheduler> TTaskListForm::CreateDefaultScheduler()
{
    // Tasks are kept in a "tasks/" folder under the application's data folder, handled through the
    // crontab command.
    return std::make_unique<scheduler::CronTaskScheduler>(
        scheduler::CrontabCommand(), GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("tasks/"));
}

void TTaskListForm::TaskSchedulerRefresh()
{
    // Rows are cleared before the reload, so after an error the list holds only the rows added
    // before the exception.
    ui->ListView->clear();
    try {
        FScheduler->Reload();
        for (const ScheduledTask &task : FScheduler->Tasks()) {
            auto *row = new QTreeWidgetItem(ui->ListView, {task.Name});
            FillRow(row, task);
        }
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()));
    }
    // Dates read in full: the time columns grow to their longest text.
    for (int column : {colNextRun, colLastRun}) {
        ui->ListView->resizeColumnToContents(column);
        // Grows to the longest text but never below 123 pixels.
        ui->ListView->setColumnWidth(column, std::max(123, ui->ListView->columnWidth(column)));
    }
    // Set after the try block, so the target shows even when loading failed.
    ui->pnlTarget->setText(QStringLiteral(" Scheduled tasks on %1").arg(FScheduler->TargetComputer()));
    UpdateActions();
}

QString TTaskListForm::StatusOf(const ScheduledTask &Task)
{
    // The scheduler's status tells a ready task from a running or disabled one, not how its last
    // run went; the program ends a run that failed with a non-zero code, which must not read "Ready".
    const scheduler::TaskStatus status = Task.Status();
    // Example: a Ready task with LastExitCode 2 reads "Last run failed"; with exit code 0 or none
    // it reads as the scheduler's status text.
    if (status == scheduler::TaskStatus::Ready && Task.LastExitCode.value_or(0) != 0)
        return QStringLiteral("Last run failed");
    return scheduler::StatusText(static_cast<int>(status));
}

void TTaskListForm::FillRow(QTreeWidgetItem *Row, const ScheduledTask &Task)
{
    // One icon provider for all calls; the icon comes from the task's program file.
    static const QFileIconProvider icons;
    Row->setText(colName, Task.Name);
    Row->setIcon(colName, icons.icon(QFileInfo(Task.Application)));
    Row->setText(colSchedule, Task.ScheduleText());
    Row->setText(colNextRun, TimeText(Task.NextRunTime()));
    Row->setText(colLastRun, TimeText(Task.LastRunTime));
    Row->setText(colStatus, StatusOf(Task));
    // The tooltip is cleared for exit code 0 or none, so a row refilled after Properties loses an
    // old failure note.
    Row->setToolTip(colStatus, Task.LastExitCode.value_or(0) != 0
                                   ? QStringLiteral("The last run ended with exit code %1: its log file says what failed.")
                                         .arg(*Task.LastExitCode)
                                   : QString());
    Row->setText(colCreator, Task.Creator);
}

QList<QTreeWidgetItem *> TTaskListForm::SelectedRows() const
{
    QList<QTreeWidgetItem *> rows;
    // Rows are collected in display order, which DeleteSelected then walks backwards.
    for (int i = 0; i < ui->ListView->topLevelItemCount(); ++i)
        if (ui->ListView->topLevelItem(i)->isSelected())
            rows << ui->ListView->topLevelItem(i);
    return rows;
}

void TTaskListForm::UpdateActions()
{
    const qsizetype selected = SelectedRows().size();
    // Properties needs exactly one row; Run and Delete need at least one.
    ui->acProperties->setEnabled(selected == 1);
    ui->acRun->setEnabled(selected > 0);
    ui->acDelete->setEnabled(selected > 0);
}

void TTaskListForm::NewTaskFor(const QString &ApplicationName)
{
    std::optional<ScheduledTask> task;
    // The list is rebuilt only when the wizard reports success; task is only the wizard's out
    // value here.
    if (ExecuteNewTaskWizard(*FScheduler, task, ApplicationName, this))
        TaskSchedulerRefresh();
}

void TTaskListForm::RunSelected()
{
    // Each selected task is started on its own; a failure is shown in its own box and the rest
    // still run.
    for (QTreeWidgetItem *row : SelectedRows()) {
        try {
            FScheduler->RunNow(row->text(colName));
        } catch (const std::exception &error) {
            ShowError(QString::fromUtf8(error.what()));
        }
    }
}

void TTaskListForm::DeleteSelected()
{
    // The default button is No, so pressing Enter deletes nothing.
    if (QMessageBox::warning(this, QStringLiteral("Confirm"),
                             QStringLiteral("Are you sure you want to delete the selected task(s)?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QStringList failures;
    const QList<QTreeWidgetItem *> rows = SelectedRows();
    // The row pointers were taken before any deletion, and deleting an item removes it from the
    // tree, so the loop never depends on the tree's changing indices.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        QTreeWidgetItem *row = *it;
        try {
            FScheduler->Remove(row->text(colName));
            delete row;
        } catch (const std::exception &error) {
            // That row stays and the others are still deleted; the user hears why at the end.
            failures << QString::fromUtf8(error.what());
        }
    }
    if (!failures.isEmpty())
        ShowError(failures.join(QLatin1Char('\n')));
    // Enabled states follow the smaller selection.
    UpdateActions();
}

void TTaskListForm::ShowProperties()
{
    const QList<QTreeWidgetItem *> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    QTreeWidgetItem *row = rows.first();
    // The task is fetched anew from the scheduler by name, so the dialog edits the scheduler's
    // current data, not the row's texts.
    const std::optional<ScheduledTask> task = FScheduler->Find(row->text(colName));
    // A task gone since the last refresh is reported and the whole list rebuilt.
    if (!task) {
        ShowError(QStringLiteral("There is no task \"%1\"").arg(row->text(colName)));
        TaskSchedulerRefresh();
        return;
    }
    // After a save only this row is refilled from a reload; if the task is then not found the row
    // keeps its old texts.
    if (ExecuteTaskProperties(*FScheduler, *task, this)) {
        FScheduler->Reload();
        if (const std::optional<ScheduledTask> saved = FScheduler->Find(task->Name))
            FillRow(row, *saved);
    } else {
        // A cancelled dialog still rebuilds the whole list.
        TaskSchedulerRefresh();
    }
}

void TTaskListForm::ShowPopup(const QPoint &Position)
{
    // Enabled states are brought up to date first, so the menu matches the current selection.
    UpdateActions();
    // No selection gets the New and Refresh menu; otherwise the Run, Delete and Properties one.
    QMenu *menu = SelectedRows().isEmpty() ? FPopView : FPopSelected;
    // The position arrives relative to the list's viewport, hence the mapping from the viewport to
    // screen coordinates.
    menu->popup(ui->ListView->viewport()->mapToGlobal(Position));
}

void TTaskListForm::ShowError(const QString &Text)
{
    QMessageBox::critical(this, QStringLiteral("Error Message"), Text);
}
