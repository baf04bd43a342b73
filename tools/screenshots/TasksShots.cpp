// Shots of the scheduled-task windows (over a crontab stand-in in the scratch folder, so no real
// crontab is read or written), the batch-file dialog and the support windows.
#include "ShotRegistry.h"

#include "db/access/UAccessDBLogonOption.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "log/ULog.h"
#include "platform/scheduler/CronTaskScheduler.h"
#include "session/ULogonBatchFileCreateModel.h"
#include "ui/support/UAboutBoxDialog.h"
#include "ui/support/UExceptionReportDlg.h"
#include "ui/tasks/ULogonBatchFileCreateDlg.h"
#include "ui/tasks/UProps.h"
#include "ui/tasks/UTaskList.h"
#include "ui/tasks/UTaskWizard.h"
#include "ui/tasks/UfrmTaskAccount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace scheduler;

namespace {

// A crontab program that keeps the text in a file beside it.
std::unique_ptr<CronTaskScheduler> ScratchScheduler(TShotContext &Context)
{
    // The script is written only when it is missing, and only the owner may execute it. With -l it
    // prints crontab.txt, or fails with exit 1 when the file is absent. With "-" it stores
    // standard input, and with -r it removes the file. The stored text therefore stays in the
    // scratch folder between calls.
    const QString program = Context.WorkFile(QStringLiteral("crontab"));
    QFile file(program);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nf=\"$(dirname \"$0\")/crontab.txt\"\n"
                   "case \"$1\" in\n-l) if [ -f \"$f\" ]; then cat \"$f\"; else echo \"no crontab for x\" >&2; exit 1; fi ;;\n"
                   "-) cat > \"$f\" ;;\n-r) rm -f \"$f\" ;;\nesac\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The scheduler gets the scratch script as its crontab command and the scratch "tasks" path.
    return std::make_unique<CronTaskScheduler>(CrontabCommand(program), Context.WorkFile(QStringLiteral("tasks")));
}

// Two tasks as a user would have them: a nightly copy on weekdays and a monthly report.
std::unique_ptr<CronTaskScheduler> SchedulerWithTwoTasks(TShotContext &Context)
{
    // Both tasks share the current user as creator and one fixed begin date. Each has one trigger
    // and is saved through the scratch scheduler.
    auto scheduler = ScratchScheduler(Context);
    ScheduledTask nightly;
    nightly.Name = QStringLiteral("Northwind nightly copy");
    nightly.Application = Context.WorkFile(QStringLiteral("northwind.sh"));
    nightly.Creator = TNewTaskWizard::CurrentUserName();
    nightly.Comment = QStringLiteral("Copies the orders into the Access file for the sales office.");
    TaskTrigger weekdays;
    weekdays.Kind = TriggerKind::Weekly;
    weekdays.BeginDate = QDate(2026, 12, 14);
    weekdays.StartTime = QTime(2, 30);
    weekdays.DaysOfWeekMask = 2 | 4 | 8 | 16 | 32;
    nightly.Triggers = {weekdays};
    scheduler->Save(nightly);
    ScheduledTask monthly;
    monthly.Name = QStringLiteral("Monthly customers");
    monthly.Application = Context.WorkFile(QStringLiteral("customers.sh"));
    monthly.Creator = nightly.Creator;
    TaskTrigger lastFriday;
    lastFriday.Kind = TriggerKind::MonthlyByDayOfWeek;
    lastFriday.BeginDate = QDate(2026, 12, 14);
    lastFriday.StartTime = QTime(18, 0);
    // Week is Last here, and the masks are written as they stand for the monthly trigger.
    lastFriday.Week = Last;
    lastFriday.DaysOfWeekMask = 32;
    lastFriday.MonthsMask = 0xFFF;
    monthly.Triggers = {lastFriday};
    scheduler->Save(monthly);
    return scheduler;
}

void BatchFileDialog(TShotContext &Context)
{
    static TBatchFileCreateUI ui;
    TLogonBatchFileCreateModel model(ui);
    TSqliteDBLogonOption source;
    source.Database = Context.NorthwindPath();
    TAccessDBLogonOption target;
    target.Database = Context.NewAccessFile(QStringLiteral("Northwind.accdb"));
    target.Password = QStringLiteral("secret");
    // The options hold the addresses of the local source and target options, so those pointers are
    // only good inside this function.
    model.GetOptions().SourceLogonOption = &source;
    model.GetOptions().DestLogonOption = &target;
    model.SetSessionFile(Context.WorkFile(QStringLiteral("Northwind orders.ula")));
    TLogonBatchFileCreateDlg dialog(model);
    dialog.show();
    Context.Save(&dialog, QStringLiteral("tasks-batch-file"));
}

void TaskList(TShotContext &Context)
{
    // The form is handed the scheduler with both tasks saved. The first row of the ListView tree
    // is selected before the picture.
    TTaskListForm form(SchedulerWithTwoTasks(Context));
    form.show();
    form.findChild<QTreeWidget *>(QStringLiteral("ListView"))->topLevelItem(0)->setSelected(true);
    Context.Save(&form, QStringLiteral("tasks-list"));
}

// The wizard works over an empty scratch scheduler. next clicks btnNext, so the five pictures
// follow the page order. Each page's fields are filled after the click that reaches it and before
// its picture.
void Wizard(TShotContext &Context)
{
    auto scheduler = ScratchScheduler(Context);
    TNewTaskWizard wizard(*scheduler);
    wizard.SetApplication(Context.WorkFile(QStringLiteral("Northwind orders.sh")));
    wizard.show();
    auto next = [&] { wizard.findChild<QPushButton *>(QStringLiteral("btnNext"))->click(); };
    Context.Save(&wizard, QStringLiteral("tasks-wizard-1-custom-data"));
    next();
    wizard.findChild<QLineEdit *>(QStringLiteral("edtTaskName"))->setText(QStringLiteral("Northwind orders"));
    wizard.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("Weekly"));
    Context.Save(&wizard, QStringLiteral("tasks-wizard-2-task-name"));
    next();
    // Only the Monday and Thursday boxes are ticked on the trigger page.
    for (const char *day : {"ckbMonday", "ckbThursday"})
        wizard.findChild<QCheckBox *>(QString::fromLatin1(day))->setChecked(true);
    Context.Save(&wizard, QStringLiteral("tasks-wizard-3-trigger-details"));
    next();
    Context.Save(&wizard, QStringLiteral("tasks-wizard-4-account-info"));
    next();
    Context.Save(&wizard, QStringLiteral("tasks-wizard-5-finish"));
}

void Properties(TShotContext &Context)
{
    auto scheduler = SchedulerWithTwoTasks(Context);
    TPropsDlg dialog(*scheduler, scheduler->Tasks().first());
    dialog.show();
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("pcProps"));
    // The picture names are taken from this four-name array by tab index, so pcProps is expected
    // to have no more than four tabs.
    const char *const names[] = {"task", "schedule", "settings", "custom"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        Context.Save(&dialog, QStringLiteral("tasks-properties-%1").arg(QString::fromLatin1(names[i])));
    }
}

void Account(TShotContext &Context)
{
    TfrmTaskAccount dialog;
    // The same current-user name the wizard uses as creator appears in the account dialog.
    dialog.SetUserName(TNewTaskWizard::CurrentUserName());
    dialog.show();
    Context.Save(&dialog, QStringLiteral("tasks-account"));
}

void About(TShotContext &Context)
{
    TAboutBox box;
    box.show();
    Context.Save(&box, QStringLiteral("support-about"));
}

void ErrorReport(TShotContext &Context)
{
    // A stand-in for the window that was active: a picture of a plain form.
    QPixmap window(640, 400);
    window.fill(Qt::white);
    QPainter painter(&window);
    painter.fillRect(0, 0, 640, 28, QColor(60, 90, 150));
    painter.drawText(20, 60, QStringLiteral("Quillmoor"));
    painter.end();
    const QString shot = Context.WorkFile(QStringLiteral("screenshot.jpg"));
    window.save(shot, "JPG", 70);
    // A debug line and an error line go to the global log before the dialog is created. The error
    // line is the same text the dialog receives.
    TLog::Global()->Debug(QStringLiteral("TConvertSessionExecutor.Convert ConvertSession.ConfigOne(0)"));
    TLog::Global()->Error(QStringLiteral("Cannot open the Access file \"Northwind.accdb\": it is locked by another program"));
    TExceptionReportDlg dialog(QStringLiteral("Cannot open the Access file \"Northwind.accdb\": it is locked by another program"),
                               shot);
    dialog.show();
    Context.Save(&dialog, QStringLiteral("support-error-report"));
}

// tasks-wizard saves five pictures and tasks-properties saves one per tab. Every other shot here
// saves one picture under its own name.
const TShotRegistrar batchShot("tasks-batch-file", &BatchFileDialog);
const TShotRegistrar listShot("tasks-list", &TaskList);
const TShotRegistrar wizardShot("tasks-wizard", &Wizard);
const TShotRegistrar propsShot("tasks-properties", &Properties);
const TShotRegistrar accountShot("tasks-account", &Account);
const TShotRegistrar aboutShot("support-about", &About);
const TShotRegistrar reportShot("support-error-report", &ErrorReport);

} // namespace
