#include "ui/tasks/UTaskList.h"

#include "log/ULog.h"
#include "platform/scheduler/CronTaskScheduler.h"
#include "ui/tasks/UProps.h"
#include "ui/tasks/UTaskWizard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using scheduler::ScheduledTask;

namespace {

enum Column { colName, colSchedule, colNextRun, colLastRun, colStatus, colCreator };

QString TimeText(const std::optional<QDateTime> &Time)
{
    return Time ? QLocale().toString(*Time, QLocale::ShortFormat) : QStringLiteral("Never");
}

} // namespace

TTaskListForm::TTaskListForm(std::unique_ptr<scheduler::TaskScheduler> Scheduler, QWidget *parent)
    : QDialog(parent), FScheduler(std::move(Scheduler))
{
    setObjectName(QStringLiteral("TaskListForm"));
    setWindowTitle(QStringLiteral("Task Scheduler"));
    QStyle *st = style();
    FNew = MakeAction(QStringLiteral("acNew"), QStringLiteral("New Task"), QStringLiteral("New|Creates a new task"),
                      st->standardIcon(QStyle::SP_FileIcon));
    FRun = MakeAction(QStringLiteral("acRun"), QStringLiteral("Run"), QStringLiteral("Run|Runs the task immediately"),
                      st->standardIcon(QStyle::SP_MediaPlay));
    FDelete = MakeAction(QStringLiteral("acDelete"), QStringLiteral("Delete"),
                         QStringLiteral("Delete|Deletes the seleceted task(s)"), st->standardIcon(QStyle::SP_TrashIcon));
    FProperties = MakeAction(QStringLiteral("acProperties"), QStringLiteral("Properties"),
                             QStringLiteral("Properties|Displays Properties Dialog"),
                             st->standardIcon(QStyle::SP_FileDialogDetailedView));
    FRefresh = MakeAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"),
                          QStringLiteral("Refresh|Refreshes the task list"), st->standardIcon(QStyle::SP_BrowserReload));
    FDelete->setShortcut(QKeySequence::Delete);
    FRefresh->setShortcut(QKeySequence::Refresh);

    auto *toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->addActions({FNew, FRun, FDelete, FProperties, FRefresh});

    FTarget = new QLabel;
    FTarget->setObjectName(QStringLiteral("pnlTarget"));
    QFont bold = FTarget->font();
    bold.setBold(true);
    FTarget->setFont(bold);
    FTarget->setFrameShape(QFrame::StyledPanel);

    FList = new QTreeWidget;
    FList->setObjectName(QStringLiteral("ListView"));
    FList->setAccessibleName(QStringLiteral("Scheduled tasks"));
    FList->setRootIsDecorated(false);
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Schedule"), QStringLiteral("Next Run Time"),
                            QStringLiteral("Last Run Time"), QStringLiteral("Status"), QStringLiteral("Creator")});
    const int widths[] = {148, 200, 123, 123, 80, 90};
    for (int c = 0; c < 6; ++c)
        FList->setColumnWidth(c, widths[c]);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *statusBar = new QStatusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    for (QAction *action : {FNew, FRun, FDelete, FProperties, FRefresh})
        connect(action, &QAction::hovered, statusBar, [statusBar, action] { statusBar->showMessage(action->statusTip(), 3000); });

    FPopSelected = new QMenu(this);
    FPopSelected->setObjectName(QStringLiteral("popSelected"));
    FPopSelected->addAction(FRun);
    FPopSelected->addSeparator();
    FPopSelected->addActions({FDelete, FProperties});
    FPopView = new QMenu(this);
    FPopView->setObjectName(QStringLiteral("popView"));
    FPopView->addAction(FNew);
    FPopView->addSeparator();
    FPopView->addAction(FRefresh);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(toolBar);
    layout->addWidget(FTarget);
    layout->addWidget(FList, 1);
    layout->addWidget(statusBar);

    connect(FNew, &QAction::triggered, this, [this] { NewTaskFor(QString()); });
    connect(FRun, &QAction::triggered, this, &TTaskListForm::RunSelected);
    connect(FDelete, &QAction::triggered, this, &TTaskListForm::DeleteSelected);
    connect(FProperties, &QAction::triggered, this, &TTaskListForm::ShowProperties);
    connect(FRefresh, &QAction::triggered, this, &TTaskListForm::TaskSchedulerRefresh);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TTaskListForm::UpdateActions);
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FProperties->isEnabled())
            ShowProperties();
    });
    connect(FList, &QWidget::customContextMenuRequested, this, &TTaskListForm::ShowPopup);

    resize(768, 516);
    TaskSchedulerRefresh();
}

TTaskListForm::~TTaskListForm() = default;

std::unique_ptr<scheduler::TaskScheduler> TTaskListForm::CreateDefaultScheduler()
{
    return std::make_unique<scheduler::CronTaskScheduler>(
        scheduler::CrontabCommand(), GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("tasks/"));
}

QAction *TTaskListForm::MakeAction(const QString &Name, const QString &Caption, const QString &Hint, const QIcon &Icon)
{
    auto *action = new QAction(Icon, Caption, this);
    action->setObjectName(Name);
    // "Short|Long": the short part is the tool tip, the long one the status bar's text.
    action->setToolTip(Hint.section(QLatin1Char('|'), 0, 0));
    action->setStatusTip(Hint.section(QLatin1Char('|'), 1));
    addAction(action);
    return action;
}

void TTaskListForm::TaskSchedulerRefresh()
{
    FList->clear();
    try {
        FScheduler->Reload();
        for (const ScheduledTask &task : FScheduler->Tasks()) {
            auto *row = new QTreeWidgetItem(FList, {task.Name});
            FillRow(row, task);
        }
    } catch (const std::exception &error) {
        ShowError(QString::fromUtf8(error.what()));
    }
    // Dates read in full: the time columns grow to their longest text.
    for (int column : {colNextRun, colLastRun}) {
        FList->resizeColumnToContents(column);
        FList->setColumnWidth(column, std::max(123, FList->columnWidth(column)));
    }
    FTarget->setText(QStringLiteral(" Scheduled tasks on %1").arg(FScheduler->TargetComputer()));
    UpdateActions();
}

void TTaskListForm::FillRow(QTreeWidgetItem *Row, const ScheduledTask &Task)
{
    static const QFileIconProvider icons;
    Row->setText(colName, Task.Name);
    Row->setIcon(colName, icons.icon(QFileInfo(Task.Application)));
    Row->setText(colSchedule, Task.ScheduleText());
    Row->setText(colNextRun, TimeText(Task.NextRunTime()));
    Row->setText(colLastRun, TimeText(Task.LastRunTime));
    Row->setText(colStatus, scheduler::StatusText(static_cast<int>(Task.Status())));
    Row->setText(colCreator, Task.Creator);
}

QList<QTreeWidgetItem *> TTaskListForm::SelectedRows() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < FList->topLevelItemCount(); ++i)
        if (FList->topLevelItem(i)->isSelected())
            rows << FList->topLevelItem(i);
    return rows;
}

void TTaskListForm::UpdateActions()
{
    const qsizetype selected = SelectedRows().size();
    FProperties->setEnabled(selected == 1);
    FRun->setEnabled(selected > 0);
    FDelete->setEnabled(selected > 0);
}

void TTaskListForm::NewTaskFor(const QString &ApplicationName)
{
    std::optional<ScheduledTask> task;
    if (ExecuteNewTaskWizard(*FScheduler, task, ApplicationName, this))
        TaskSchedulerRefresh();
}

void TTaskListForm::RunSelected()
{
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
    if (QMessageBox::warning(this, QStringLiteral("Confirm"),
                             QStringLiteral("Are you sure you want to delete the selected task(s)?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QStringList failures;
    const QList<QTreeWidgetItem *> rows = SelectedRows();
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
    UpdateActions();
}

void TTaskListForm::ShowProperties()
{
    const QList<QTreeWidgetItem *> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    QTreeWidgetItem *row = rows.first();
    const std::optional<ScheduledTask> task = FScheduler->Find(row->text(colName));
    if (!task) {
        ShowError(QStringLiteral("There is no task \"%1\"").arg(row->text(colName)));
        TaskSchedulerRefresh();
        return;
    }
    if (ExecuteTaskProperties(*FScheduler, *task, this)) {
        FScheduler->Reload();
        if (const std::optional<ScheduledTask> saved = FScheduler->Find(task->Name))
            FillRow(row, *saved);
    } else {
        TaskSchedulerRefresh();
    }
}

void TTaskListForm::ShowPopup(const QPoint &Position)
{
    UpdateActions();
    QMenu *menu = SelectedRows().isEmpty() ? FPopView : FPopSelected;
    menu->popup(FList->viewport()->mapToGlobal(Position));
}

void TTaskListForm::ShowError(const QString &Text)
{
    QMessageBox::critical(this, QStringLiteral("Error Message"), Text);
}
