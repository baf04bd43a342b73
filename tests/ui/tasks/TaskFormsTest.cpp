// The scheduled-task windows driven on the offscreen platform against a scheduler whose crontab
// is a file of the test's own.
#include "TaskTestSupport.h"

#include "session/UBatchOptions.h"
#include "ui/tasks/UProps.h"
#include "ui/tasks/UTaskList.h"
#include "ui/tasks/UTaskWizard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// Every task made here has creator "tester" and exactly one trigger.
ScheduledTask MakeTask(const QString &Name, const QString &Application, TaskTrigger Trigger)
{
    ScheduledTask task;
    task.Name = Name;
    task.Application = Application;
    task.Creator = QStringLiteral("tester");
    task.Triggers = {Trigger};
    return task;
}

// A weekly trigger from today at 02:30. In the mask, 2 is Monday, 16 Thursday and 32 Friday, as
// the list and wizard checks show.
TaskTrigger Weekly(int Mask)
{
    TaskTrigger trigger;
    trigger.Kind = TriggerKind::Weekly;
    trigger.BeginDate = QDate::currentDate();
    trigger.StartTime = QTime(2, 30);
    trigger.DaysOfWeekMask = Mask;
    return trigger;
}

// A one-time trigger on 1 January of Year at 08:00. OnceIn(2001) is in the past, so such a task
// has no next run.
TaskTrigger OnceIn(int Year)
{
    TaskTrigger trigger;
    trigger.Kind = TriggerKind::Once;
    trigger.BeginDate = QDate(Year, 1, 1);
    trigger.StartTime = QTime(8, 0);
    return trigger;
}

// Row must exist in the list; there is no bounds check.
QString Cell(QTreeWidget *List, int Row, int Column)
{
    return List->topLevelItem(Row)->text(Column);
}

// Returns the object name of the wizard's current page, for example "tsTaskName".
QString PageName(const TNewTaskWizard &Wizard)
{
    return Wizard.findChild<QStackedWidget *>(QStringLiteral("pcWizard"))->currentWidget()->objectName();
}

// A missing child records a failure naming it and returns null.
template <typename T> T *Child(QWidget *Parent, const char *Name)
{
    T *child = Parent->findChild<T *>(QString::fromLatin1(Name));
    EXPECT_NE(child, nullptr) << Name;
    return child;
}

void Click(QWidget *Parent, const char *Name)
{
    QTest::mouseClick(Child<QPushButton>(Parent, Name), Qt::LeftButton);
}

class TaskFormsTest : public ::testing::Test
{
protected:
    TFakeCrontab Crontab;
    QTemporaryDir Work;
};

TEST_F(TaskFormsTest, ListShowsEveryTaskWithNeverForUnsetTimesAndEnablesActionsBySelection)
{
    {
        // The saving scheduler lives only in this block. The form gets its own from MakeScheduler,
        // so it shows only what reached the crontab.
        auto scheduler = Crontab.MakeScheduler();
        // 2 | 16 is Monday and Thursday, as the Schedule column must show.
        scheduler->Save(MakeTask(QStringLiteral("Nightly copy"), QStringLiteral("/bin/true"), Weekly(2 | 16)));
        scheduler->Save(MakeTask(QStringLiteral("Old one"), QStringLiteral("/bin/true"), OnceIn(2001)));
    }
    TTaskListForm form(Crontab.MakeScheduler());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Task Scheduler"));
    auto *list = Child<QTreeWidget>(&form, "ListView");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QStringList headers{"Name", "Schedule", "Next Run Time", "Last Run Time", "Status", "Creator"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(list->headerItem()->text(c), headers[c]);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("Nightly copy"));
    EXPECT_TRUE(Cell(list, 0, 1).startsWith(QStringLiteral("At 02:30 every Monday and Thursday"))) << Cell(list, 0, 1).toStdString();
    // A weekly task starting today always has a next run.
    EXPECT_NE(Cell(list, 0, 2), QStringLiteral("Never"));
    // A task that never ran shows "Never" as its last run and "Has not run" as its status.
    EXPECT_EQ(Cell(list, 0, 3), QStringLiteral("Never"));
    EXPECT_EQ(Cell(list, 0, 4), QStringLiteral("Has not run"));
    EXPECT_EQ(Cell(list, 0, 5), QStringLiteral("tester"));
    EXPECT_EQ(Cell(list, 1, 2), QStringLiteral("Never")) << "a one-time task in the past runs no more";
    EXPECT_TRUE(Child<QLabel>(&form, "pnlTarget")->text().startsWith(QStringLiteral(" Scheduled tasks on ")));

    auto *run = Child<QAction>(&form, "acRun");
    auto *del = Child<QAction>(&form, "acDelete");
    auto *props = Child<QAction>(&form, "acProperties");
    // No selection disables all three actions. One row enables all three. Two rows enable Run and
    // Delete but not Properties, which needs exactly one task.
    const struct { QList<int> rows; bool one, any; } cases[] = {{{}, false, false}, {{0}, true, true}, {{0, 1}, false, true}};
    for (const auto &c : cases) {
        list->clearSelection();
        for (int row : c.rows)
            list->topLevelItem(row)->setSelected(true);
        EXPECT_EQ(props->isEnabled(), c.one) << c.rows.size();
        EXPECT_EQ(run->isEnabled(), c.any) << c.rows.size();
        EXPECT_EQ(del->isEnabled(), c.any) << c.rows.size();
    }
}

TEST_F(TaskFormsTest, DeleteAsksFirstAndRemovesEverySelectedTaskFromTheCrontab)
{
    {
        auto scheduler = Crontab.MakeScheduler();
        for (const char *name : {"A", "B", "C"})
            scheduler->Save(MakeTask(QString::fromLatin1(name), QStringLiteral("/bin/true"), Weekly(2)));
    }
    TTaskListForm form(Crontab.MakeScheduler());
    auto *list = Child<QTreeWidget>(&form, "ListView");
    // Rows 0 and 2 are A and C, so only B should remain after the delete.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);

    QString question;
    WhenModal([&](QWidget *box) {
        question = static_cast<QMessageBox *>(box)->text();
        // Answering No must leave the list and crontab as they were.
        static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
    });
    Child<QAction>(&form, "acDelete")->trigger();
    EXPECT_EQ(question, QStringLiteral("Are you sure you want to delete the selected task(s)?"));
    EXPECT_EQ(list->topLevelItemCount(), 3) << "No keeps every task";

    WhenModal([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
    Child<QAction>(&form, "acDelete")->trigger();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("B"));
    // A fresh scheduler confirms the delete reached the crontab and not just the list.
    auto fresh = Crontab.MakeScheduler();
    ASSERT_EQ(fresh->Tasks().size(), 1);
    EXPECT_EQ(fresh->Tasks().first().Name, QStringLiteral("B"));
}

TEST_F(TaskFormsTest, RunStartsTheTaskAndTheListShowsItsRecordedRun)
{
    const QString marker = Work.filePath(QStringLiteral("marker.txt"));
    {
        auto scheduler = Crontab.MakeScheduler();
        ScheduledTask task = MakeTask(QStringLiteral("Job"), MarkerScript(Work, marker), Weekly(2));
        // The quotes group the two words. The marker reading "ran two words" shows the quotes are
        // gone by the time the program gets the text.
        task.Parameters = QStringLiteral("\"two words\"");
        scheduler->Save(task);
    }
    TTaskListForm form(Crontab.MakeScheduler());
    auto *list = Child<QTreeWidget>(&form, "ListView");
    list->topLevelItem(0)->setSelected(true);
    Child<QAction>(&form, "acRun")->trigger();
    // First the wait is for the script's own output, then for the scheduler to record the run as
    // finished with a last run time, up to 10 s each.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!Crontab.MakeScheduler()->Tasks().first().Running
                                 && Crontab.MakeScheduler()->Tasks().first().LastRunTime.has_value(),
                             10000);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("ran two words\n"));
    // Refresh is what makes the list reread the crontab and show the run that was just recorded.
    Child<QAction>(&form, "acRefresh")->trigger();
    EXPECT_NE(Cell(list, 0, 3), QStringLiteral("Never"));
    EXPECT_EQ(Cell(list, 0, 4), QStringLiteral("Ready"));

    // A run that fails (the program exits with 1) is not shown as a ready task.
    QFile script(MarkerScript(Work, marker));
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("exit 1\n");
    script.close();
    list->topLevelItem(0)->setSelected(true);
    Child<QAction>(&form, "acRun")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Crontab.MakeScheduler()->Tasks().first().LastExitCode == 1, 10000);
    Child<QAction>(&form, "acRefresh")->trigger();
    // A failed run shows "Last run failed", and the tooltip on the Status column names the exit
    // code.
    EXPECT_EQ(Cell(list, 0, 4), QStringLiteral("Last run failed"));
    EXPECT_TRUE(list->topLevelItem(0)->toolTip(4).contains(QStringLiteral("exit code 1")));
}

TEST_F(TaskFormsTest, WizardOffersOnlyTheSchedulersKindsAndSavesAWeeklyTaskForAPresetBatchFile)
{
    auto scheduler = Crontab.MakeScheduler();
    TNewTaskWizard wizard(*scheduler);
    // Presetting the application makes the task run this file instead of the running program.
    wizard.SetApplication(QStringLiteral("/data/run copy.sh"));
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Scheduled task wizard"));
    // The first page holds the application and parameters, and Back is disabled on it.
    EXPECT_EQ(PageName(wizard), QStringLiteral("tsCustomData"));
    EXPECT_FALSE(Child<QPushButton>(&wizard, "btnBack")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(&wizard, "edtCreator")->text(), TNewTaskWizard::CurrentUserName());
    Click(&wizard, "btnNext");

    EXPECT_EQ(PageName(wizard), QStringLiteral("tsTaskName"));
    auto *kinds = Child<QComboBox>(&wizard, "ComboBox1");
    QStringList entries;
    for (int i = 0; i < kinds->count(); ++i)
        entries << kinds->itemText(i);
    // The kinds are compared exactly as the combo lists them, spelling included.
    EXPECT_EQ(entries, (QStringList{"One time only", "Daily", "Weekly", "Monthly", "Wen my computer starts"}));
    auto *next = Child<QPushButton>(&wizard, "btnNext");
    // Next stays disabled until a task name is typed.
    EXPECT_FALSE(next->isEnabled()) << "no name yet";
    QTest::keyClicks(Child<QLineEdit>(&wizard, "edtTaskName"), QStringLiteral("Weekly copy"));
    EXPECT_TRUE(next->isEnabled());
    kinds->setCurrentText(QStringLiteral("Weekly"));
    Click(&wizard, "btnNext");

    EXPECT_EQ(PageName(wizard), QStringLiteral("tsTriggerDetails"));
    // On the trigger page of a weekly task, Next waits for at least one day to be ticked.
    EXPECT_FALSE(next->isEnabled()) << "a weekly task needs a day";
    Child<QCheckBox>(&wizard, "ckbMonday")->setChecked(true);
    Child<QCheckBox>(&wizard, "ckbThursday")->setChecked(true);
    EXPECT_TRUE(next->isEnabled());
    Click(&wizard, "btnNext");

    EXPECT_EQ(PageName(wizard), QStringLiteral("tsAccountInfo"));
    EXPECT_EQ(Child<QLineEdit>(&wizard, "edtAccount")->text(), TNewTaskWizard::CurrentUserName());
    EXPECT_TRUE(Child<QLineEdit>(&wizard, "edtAccount")->isReadOnly());
    // The password field exists but stays hidden, since only the current user's account is used.
    EXPECT_FALSE(Child<QLineEdit>(&wizard, "edtPassword1")->isVisible()) << "no password is asked for";
    Click(&wizard, "btnNext");

    EXPECT_EQ(PageName(wizard), QStringLiteral("tsFinished"));
    EXPECT_EQ(next->text(), QStringLiteral("&Finish"));
    EXPECT_EQ(Child<QLabel>(&wizard, "lblTaskResult")->text(), QStringLiteral("Weekly copy"));
    EXPECT_TRUE(Child<QLabel>(&wizard, "lblTaskNextTime")->text().contains(QStringLiteral("every Monday and Thursday")));
    // Finish is the only step that writes to the crontab.
    EXPECT_TRUE(scheduler->Tasks().isEmpty()) << "nothing is saved before Finish";
    Click(&wizard, "btnNext");

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    auto stored = Crontab.MakeScheduler()->Find(QStringLiteral("Weekly copy"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Application, QStringLiteral("/data/run copy.sh"));
    // With a preset batch file, the Parameters text is stored as typed (empty here). In the next
    // test, the running program gets the task name added to it.
    EXPECT_EQ(stored->Parameters, QString()) << "a batch file gets the Parameters text alone";
    EXPECT_EQ(stored->Comment, QString()) << "the comment box's prompt is no comment";
    ASSERT_EQ(stored->Triggers.size(), 1);
    EXPECT_EQ(stored->Triggers[0].Kind, TriggerKind::Weekly);
    // Monday and Thursday give 2 | 16.
    EXPECT_EQ(stored->Triggers[0].DaysOfWeekMask, 2 | 16);
    EXPECT_FALSE(Crontab.Text().contains(QStringLiteral("password"), Qt::CaseInsensitive));
}

TEST_F(TaskFormsTest, WizardNextRulesForEachKindAndTheRunningProgramGetsTheTaskNameAsParameter)
{
    auto scheduler = Crontab.MakeScheduler();
    // Monthly needs a month; the start-up entry skips the trigger page, and Back returns to the name.
    TNewTaskWizard wizard(*scheduler);
    wizard.show();
    // Parameters are set on the first page. No application is preset, so the task will run the
    // program itself.
    Child<QLineEdit>(&wizard, "edtParameters")->setText(QStringLiteral("workspace=w.txt"));
    Click(&wizard, "btnNext");
    QTest::keyClicks(Child<QLineEdit>(&wizard, "edtTaskName"), QStringLiteral("Mine"));
    auto *kinds = Child<QComboBox>(&wizard, "ComboBox1");
    auto *next = Child<QPushButton>(&wizard, "btnNext");
    kinds->setCurrentText(QStringLiteral("Monthly"));
    Click(&wizard, "btnNext");
    // Choosing Monthly shows the monthly panel on the trigger page.
    EXPECT_EQ(Child<QWidget>(&wizard, "pnlMonthly")->isVisible(), true);
    EXPECT_FALSE(next->isEnabled()) << "a monthly task needs a month";
    Child<QCheckBox>(&wizard, "ckbMar")->setChecked(true);
    EXPECT_TRUE(next->isEnabled());
    // Back from the trigger page returns to the name page, keeping the name typed.
    Click(&wizard, "btnBack");
    EXPECT_EQ(PageName(wizard), QStringLiteral("tsTaskName"));

    // The start-up kind has no trigger details, so Next goes straight from the name page to the
    // account page.
    kinds->setCurrentText(QStringLiteral("Wen my computer starts"));
    Click(&wizard, "btnNext");
    EXPECT_EQ(PageName(wizard), QStringLiteral("tsAccountInfo"));
    Click(&wizard, "btnBack");
    EXPECT_EQ(PageName(wizard), QStringLiteral("tsTaskName"));
    kinds->setCurrentText(QStringLiteral("Daily"));
    Click(&wizard, "btnNext");
    EXPECT_TRUE(next->isEnabled()) << "a daily task needs nothing more";
    // The three clicks go from trigger to account, from account to finished, and then press
    // Finish.
    Click(&wizard, "btnNext");
    Click(&wizard, "btnNext");
    Click(&wizard, "btnNext");
    auto stored = Crontab.MakeScheduler()->Find(QStringLiteral("Mine"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Application, TBatchOptions::GetExePath());
    // For the running program, the task name is added after the typed parameters with one space
    // between them.
    EXPECT_EQ(stored->Parameters, QStringLiteral("workspace=w.txt Mine"));
    EXPECT_EQ(stored->Triggers.value(0).Kind, TriggerKind::Daily);
}

TEST_F(TaskFormsTest, WizardAsksBeforeReplacingATaskOfTheSameName)
{
    auto scheduler = Crontab.MakeScheduler();
    scheduler->Save(MakeTask(QStringLiteral("Copy"), QStringLiteral("/bin/true"), Weekly(2)));
    TNewTaskWizard wizard(*scheduler);
    wizard.SetApplication(QStringLiteral("/bin/echo"));
    wizard.show();
    Click(&wizard, "btnNext");
    // "copy" matches the stored "Copy", so names are compared without regard to case.
    QTest::keyClicks(Child<QLineEdit>(&wizard, "edtTaskName"), QStringLiteral("copy"));
    QString question;
    WhenModal([&](QWidget *box) {
        question = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
    }, &wizard);
    Click(&wizard, "btnNext");
    EXPECT_EQ(question, QStringLiteral("A task with the name copy already exists.  Do you want to replace it?"));
    // Answering No keeps the wizard on the name page.
    EXPECT_EQ(PageName(wizard), QStringLiteral("tsTaskName")) << "No keeps the name page";

    WhenModal([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); }, &wizard);
    Click(&wizard, "btnNext");
    // Answering Yes goes on to the trigger page with the default kind, which saves as a Once
    // trigger.
    EXPECT_EQ(PageName(wizard), QStringLiteral("tsTriggerDetails"));
    Click(&wizard, "btnNext");
    Click(&wizard, "btnNext");
    Click(&wizard, "btnNext");
    const QList<ScheduledTask> tasks = Crontab.MakeScheduler()->Tasks();
    // The old task is replaced, so the crontab still holds one task, now running /bin/echo.
    ASSERT_EQ(tasks.size(), 1) << "replaced, not added";
    EXPECT_EQ(tasks[0].Application, QStringLiteral("/bin/echo"));
    EXPECT_EQ(tasks[0].Triggers.value(0).Kind, TriggerKind::Once);
}

TEST_F(TaskFormsTest, NewTaskForOpensTheWizardWithTheFilePresetAndListsTheNewTask)
{
    TTaskListForm form(Crontab.MakeScheduler());
    QString application;
    WhenModal([&](QWidget *dialog) {
        auto *wizard = qobject_cast<TNewTaskWizard *>(dialog);
        ASSERT_NE(wizard, nullptr);
        application = Child<QLineEdit>(wizard, "edtApplicationName")->text();
        Click(wizard, "btnNext");
        Child<QLineEdit>(wizard, "edtTaskName")->setText(QStringLiteral("From batch"));
        // Four clicks take the wizard from the name page to Finish. The list then holds the new
        // task without a manual refresh.
        for (int i = 0; i < 4; ++i)
            Click(wizard, "btnNext");
    }, &form);
    form.NewTaskFor(QStringLiteral("/data/a.sh"));
    EXPECT_EQ(application, QStringLiteral("/data/a.sh"));
    auto *list = Child<QTreeWidget>(&form, "ListView");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 0), QStringLiteral("From batch"));
}

TEST_F(TaskFormsTest, PropertiesSaveTheEditsOnOkAndNothingOnCancel)
{
    auto scheduler = Crontab.MakeScheduler();
    TaskTrigger weekly = Weekly(2);
    // The begin date is set 20 days back, so the check after saving can tell that editing keeps it
    // rather than resetting it to today.
    weekly.BeginDate = QDate::currentDate().addDays(-20);
    scheduler->Save(MakeTask(QStringLiteral("Edit me"), QStringLiteral("/bin/true"), weekly));
    const ScheduledTask task = *scheduler->Find(QStringLiteral("Edit me"));
    {
        TPropsDlg dialog(*scheduler, task);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit me Properties"));
        EXPECT_EQ(Child<QLabel>(&dialog, "lblLastRunTime")->text(), QStringLiteral("Never"));
        Child<QLineEdit>(&dialog, "edtParameters")->setText(QStringLiteral("x"));
        // Cancel leaves the crontab as it was, even with an edited field.
        Click(&dialog, "btnCancel");
    }
    EXPECT_EQ(Crontab.MakeScheduler()->Find(QStringLiteral("Edit me"))->Parameters, QString());

    TPropsDlg dialog(*scheduler, task);
    dialog.show();
    Child<QLineEdit>(&dialog, "edtParameters")->setText(QStringLiteral("session=\"a b.uld\""));
    Child<QCheckBox>(&dialog, "ckbFriday")->setChecked(true);
    Child<QCheckBox>(&dialog, "ckbDisabled")->setChecked(true);
    // OK first says who the task runs as; Cancel there goes back to the properties unsaved.
    QString title, user;
    bool passwordAsked = true;
    // The account dialog only names the current user and asks for no password. Cancel there keeps
    // the properties open and unsaved.
    WhenModal([&](QWidget *account) {
        title = account->windowTitle();
        user = Child<QLineEdit>(account, "edUserName")->text();
        passwordAsked = account->findChild<QLineEdit *>(QStringLiteral("edPassword")) != nullptr;
        Click(account, "btnCancel");
    });
    Click(&dialog, "btnOK");
    EXPECT_EQ(title, QStringLiteral("Task Account Details"));
    EXPECT_EQ(user, TNewTaskWizard::CurrentUserName());
    EXPECT_FALSE(passwordAsked);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Crontab.MakeScheduler()->Find(QStringLiteral("Edit me"))->Parameters, QString());
    // With the account dialog confirmed, OK saves every edit made in the properties.
    WhenModal([](QWidget *account) { Click(account, "btnOK"); });
    Click(&dialog, "btnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ScheduledTask saved = *Crontab.MakeScheduler()->Find(QStringLiteral("Edit me"));
    EXPECT_EQ(saved.Parameters, QStringLiteral("session=\"a b.uld\""));
    // Ticking Friday adds 32 to the Monday bit 2.
    EXPECT_EQ(saved.Triggers.value(0).DaysOfWeekMask, 2 | 32);
    EXPECT_EQ(saved.Triggers.value(0).BeginDate, task.Triggers.value(0).BeginDate) << "the start date stays";
    EXPECT_TRUE(saved.Disabled);
    EXPECT_EQ(StatusText(static_cast<int>(saved.Status())), QStringLiteral("Disabled"));
    // A disabled task shows the status "Disabled" and has no next run time.
    EXPECT_FALSE(saved.NextRunTime().has_value());
}

TEST(TaskDurationTest, TypedDurationsBecomeIsoDurationsAndBack)
{
    // Typed amounts with full or short unit names in any case become ISO durations. Text that is
    // already ISO, or that cannot be read, comes back unchanged.
    const struct { const char *typed, *iso; } toIso[] = {
        {"15 minutes", "PT15M"}, {"12 hours", "PT12H"}, {"90 days", "P90D"}, {"1 Day", "P1D"},
        {"2 Hours", "PT2H"}, {"5 mins", "PT5M"}, {"PT1S", "PT1S"}, {"soon", "soon"},
    };
    for (const auto &c : toIso)
        EXPECT_EQ(TPropsDlg::DurationToIso(QString::fromLatin1(c.typed)), QString::fromLatin1(c.iso)) << c.typed;
    // Going back, PT60M becomes "1 hour" and PT24H "1 day". PT90S, PT0S and unreadable text come
    // back as given.
    const struct { const char *iso, *shown; } toText[] = {
        {"PT15M", "15 minutes"}, {"PT60M", "1 hour"}, {"PT12H", "12 hours"}, {"P1D", "1 day"},
        {"PT24H", "1 day"}, {"PT90S", "PT90S"}, {"PT0S", "PT0S"}, {"later", "later"},
    };
    for (const auto &c : toText)
        EXPECT_EQ(TPropsDlg::IsoToDurationText(QString::fromLatin1(c.iso)), QString::fromLatin1(c.shown)) << c.iso;
    // P1DT2H is 86400 + 7200 = 93600 seconds, and PT1H30M is 3600 + 1800 = 5400. An empty string,
    // a bare P or PT, a number with no unit, typed text and a day count too large all give no
    // value.
    const struct { const char *iso; std::optional<qint64> seconds; } parsed[] = {
        {"P1DT2H", 93600}, {"PT1H30M", 5400}, {"PT45S", 45}, {"P0D", 0},
        {"", std::nullopt}, {"P", std::nullopt}, {"PT", std::nullopt}, {"PT5", std::nullopt},
        {"15 minutes", std::nullopt}, {"P9999999999D", std::nullopt},
    };
    for (const auto &c : parsed)
        EXPECT_EQ(DurationSeconds(QString::fromLatin1(c.iso)), c.seconds) << c.iso;
}

// A job that counts its runs in Counter, then sleeps Sleep seconds and exits with Code.
QString CountingJob(const QTemporaryDir &Dir, const QString &Counter, int Sleep, int Code)
{
    // The file name carries the exit code, so jobs with different codes get separate scripts in
    // the same folder. Each run adds one line to Counter. Owner-only permissions with execute let
    // the scheduler start the script directly.
    const QString path = Dir.filePath(QStringLiteral("count%1.sh").arg(Code));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\nsleep %2\nexit %3\n").arg(Counter).arg(Sleep).arg(Code).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Opens the properties of Name, lets Edit change them, and saves (the account question answered).
void EditSettings(TaskScheduler &Scheduler, const QString &Name, const std::function<void(TPropsDlg &)> &Edit)
{
    // Name must exist, since Find's result is dereferenced. The account handler is installed
    // before OK because OK opens that dialog first. A failed ASSERT here returns only from this
    // helper.
    TPropsDlg dialog(Scheduler, *Scheduler.Find(Name));
    dialog.show();
    Edit(dialog);
    WhenModal([](QWidget *account) { Click(account, "btnOK"); });
    Click(&dialog, "btnOK");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
}

std::optional<int> LastExitAfterRun(const TFakeCrontab &Crontab, const QString &Name)
{
    // Each poll builds a fresh scheduler, so it sees the exit code the run wrote to the crontab.
    // After 20 s without one, the EXPECT fails and the result is empty.
    Crontab.MakeScheduler()->RunNow(Name);
    std::optional<int> code;
    const bool recorded =
        QTest::qWaitFor([&] { return (code = Crontab.MakeScheduler()->Find(Name)->LastExitCode).has_value(); }, 20000);
    EXPECT_TRUE(recorded) << "no run of " << Name.toStdString() << " was recorded";
    return code;
}

int Lines(const QString &FileName)
{
    QFile file(FileName);
    // Each run writes one line, so the count of newlines is the count of runs; a missing file
    // counts 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

TEST_F(TaskFormsTest, SettingsAreKeptWithTheTaskAndItsRunsHonourThem)
{
    const QString counter = Work.filePath(QStringLiteral("counter.txt"));
    auto scheduler = Crontab.MakeScheduler();
    scheduler->Save(MakeTask(QStringLiteral("Flaky"), CountingJob(Work, counter, 0, 3), Weekly(2)));
    EditSettings(*scheduler, QStringLiteral("Flaky"), [](TPropsDlg &dialog) {
        // Two restarts one second apart, and a three-hour time limit typed as text that is saved
        // as PT3H.
        Child<QSpinBox>(&dialog, "speRestartCount")->setValue(2);
        Child<QComboBox>(&dialog, "cbRestartInterval")->setCurrentText(QStringLiteral("PT1S"));
        Child<QCheckBox>(&dialog, "ckbExecutionTimeLimit")->setChecked(true);
        Child<QComboBox>(&dialog, "cbExecutionTimeLimit")->setCurrentText(QStringLiteral("3 hours"));
    });
    ScheduledTask saved = *Crontab.MakeScheduler()->Find(QStringLiteral("Flaky"));
    EXPECT_EQ(saved.RestartCount, 2);
    EXPECT_EQ(saved.RestartInterval, QStringLiteral("PT1S"));
    EXPECT_EQ(saved.ExecutionTimeLimit, QStringLiteral("PT3H"));
    // Run on demand was not touched, so it keeps its allowed setting through the save.
    EXPECT_TRUE(saved.AllowRunOnDemand);
    {
        // Reopened, the dialog turns PT3H back into "3 hours" and enables the limit box, because
        // the limit stays ticked.
        TPropsDlg again(*scheduler, saved);
        EXPECT_EQ(Child<QComboBox>(&again, "cbExecutionTimeLimit")->currentText(), QStringLiteral("3 hours"));
        EXPECT_TRUE(Child<QComboBox>(&again, "cbExecutionTimeLimit")->isEnabled());
    }
    // A failing job is started again twice, one second apart; the last attempt's code is kept.
    EXPECT_EQ(LastExitAfterRun(Crontab, QStringLiteral("Flaky")), 3);
    // Three counter lines are the first run plus the two restarts.
    EXPECT_EQ(Lines(counter), 3);

    // A job that outlives its limit is stopped (timeout's code 124).
    const QString slowCounter = Work.filePath(QStringLiteral("slow.txt"));
    // The job sleeps 60 seconds, but its one-second limit stops it.
    scheduler->Save(MakeTask(QStringLiteral("Slow"), CountingJob(Work, slowCounter, 60, 0), Weekly(2)));
    EditSettings(*scheduler, QStringLiteral("Slow"), [](TPropsDlg &dialog) {
        Child<QCheckBox>(&dialog, "ckbExecutionTimeLimit")->setChecked(true);
        Child<QComboBox>(&dialog, "cbExecutionTimeLimit")->setCurrentText(QStringLiteral("PT1S"));
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(LastExitAfterRun(Crontab, QStringLiteral("Slow")), 124);
    // Finishing in under 30 s shows the job was stopped well before its 60-second sleep ended.
    EXPECT_LT(clock.elapsed(), 30000);

    // Without "Allow task to be run on demand" Run refuses and says so.
    EditSettings(*scheduler, QStringLiteral("Slow"), [](TPropsDlg &dialog) {
        Child<QCheckBox>(&dialog, "ckbAllowOnDemand")->setChecked(false);
    });
    TTaskListForm form(Crontab.MakeScheduler());
    auto *list = Child<QTreeWidget>(&form, "ListView");
    // Only the Slow row ends up selected, so Run acts on that task alone.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(Cell(list, i, 0) == QLatin1String("Slow"));
    QString shown;
    WhenModal([&](QWidget *box) {
        shown = static_cast<QMessageBox *>(box)->text();
        box->close();
    });
    Child<QAction>(&form, "acRun")->trigger();
    EXPECT_EQ(shown, QStringLiteral("The task \"Slow\" may not be run on demand"));
}

TEST_F(TaskFormsTest, ASettingThatIsNoDurationKeepsTheDialogOnSettings)
{
    auto scheduler = Crontab.MakeScheduler();
    scheduler->Save(MakeTask(QStringLiteral("Job"), QStringLiteral("/bin/true"), Weekly(2)));
    TPropsDlg dialog(*scheduler, *scheduler->Find(QStringLiteral("Job")));
    dialog.show();
    Child<QSpinBox>(&dialog, "speRestartCount")->setValue(1);
    // With one restart, "soon" is no duration. OK shows an error naming the restart interval,
    // stays on the Settings tab and saves nothing, so RestartCount is still 0.
    Child<QComboBox>(&dialog, "cbRestartInterval")->setCurrentText(QStringLiteral("soon"));
    QString shown;
    WhenModal([&](QWidget *box) {
        shown = static_cast<QMessageBox *>(box)->text();
        box->close();
    });
    Click(&dialog, "btnOK");
    EXPECT_TRUE(shown.contains(QStringLiteral("time between restarts")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Child<QTabWidget>(&dialog, "pcProps")->currentWidget()->objectName(), QStringLiteral("tsSettings"));
    EXPECT_EQ(Crontab.MakeScheduler()->Find(QStringLiteral("Job"))->RestartCount, 0);
}

} // namespace
