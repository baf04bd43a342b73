// The main window driven by object name: logged-off state, logon through the real dialog,
// logoff, data views as child windows, the launcher after start, and that every command answers.
#include "MainFormFixture.h"
#include "TestPaths.h"

#include "app/UAppSettings.h"
#include "db/UDBDictionary.h"
#include "ui/main/UMainForm.h"

#include <accessdb/Database.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The actions that a logon enables and a logoff disables again.
const char *const kLogonActions[] = {
    "actLogoff", "actTableToTable", "actQueryToTable", "actTablesToTables", "actTablesToTable",
    "actTableToTableSession", "actQueryToTableSession", "actTablesToTablesSession", "actTablesToTableSession",
    "actQuerySource", "actQueryTarget", "actOpenSourceSql", "actOpenTargetSql", "actCreateBatchFile",
    "actSourceViewTableData", "actTargetViewTableData"};
const char *const kDropDownButtons[] = {"btnExport", "btnQuery", "btnSession", "btnTaskList"};

QAction *Action(QWidget *form, const char *name)
{
    auto *action = form->findChild<QAction *>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

QTabBar *Tabs(QWidget *form)
{
    return form->findChild<QTabBar *>(QStringLiteral("pgcChild"));
}

void ExpectLoggedOff(TMainForm &form)
{
    EXPECT_TRUE(Action(&form, "actLogon")->isEnabled());
    EXPECT_TRUE(Action(&form, "actExit")->isEnabled());
    for (const char *name : {"miDatabaseInformation", "miScheduledTasks", "miContent", "miShowLog",
                             "miOpenExceptionFile", "miHomepage", "miSupportEmail", "miCheckUpdate", "miAbout"})
        EXPECT_TRUE(Action(&form, name)->isEnabled()) << name;
    for (const char *name : kLogonActions)
        EXPECT_FALSE(Action(&form, name)->isEnabled()) << name;
    for (const char *name : kDropDownButtons)
        EXPECT_FALSE(form.findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(form.findChild<QMenu *>(QStringLiteral("mnuOpenSession"))->isEnabled());
    EXPECT_EQ(form.findChild<QTreeWidget *>(QStringLiteral("tvSourceDB"))->topLevelItemCount(), 0);
    EXPECT_EQ(form.findChild<QTreeWidget *>(QStringLiteral("tvTargetDB"))->topLevelItemCount(), 0);
    EXPECT_FALSE(Tabs(&form)->isVisible());
}

// Fills the logon dialog's pages, connects each side and presses OK.
void LogOnThroughDialog(QDialog *dialog, const QString &sqliteFile, const QString &accessFile)
{
    auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("pgcDB"));
    QWidget *sourcePage = dialog->findChild<QWidget *>(QStringLiteral("tsSource"));
    QWidget *targetPage = dialog->findChild<QWidget *>(QStringLiteral("tsDest"));
    pages->setCurrentWidget(sourcePage);
    sourcePage->findChild<QLineEdit *>(QStringLiteral("edtSqliteFile"))->setText(sqliteFile);
    sourcePage->findChild<QPushButton *>(QStringLiteral("btnConnect"))->click();
    pages->setCurrentWidget(targetPage);
    targetPage->findChild<QLineEdit *>(QStringLiteral("edtAccessFile"))->setText(accessFile);
    targetPage->findChild<QPushButton *>(QStringLiteral("btnConnect"))->click();
    dialog->findChild<QPushButton *>(QStringLiteral("btConnect"))->click();
    if (dialog->isVisible())
        dialog->reject(); // the test fails on the state afterwards; never hang on the dialog
}

QTreeWidgetItem *FindNode(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace

TEST_F(MainFormTest, StartsLoggedOffWithOnlyTheCommandsThatNeedNoDatabase)
{
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillmoor"));
    EXPECT_EQ(Action(&form, "miAbout")->text(), QStringLiteral("About Quillmoor"));
    ExpectLoggedOff(form);
}

// A cancelled logon, at start or from the menu, leaves the window as it was.
TEST_F(MainFormTest, CancelledLogonChangesNothing)
{
    TMainForm form;
    auto atStart = AnswerNextDialog();
    form.show();
    ASSERT_TRUE(WaitFor([&] { return atStart->Seen; }));
    EXPECT_EQ(atStart->ClassName, QStringLiteral("TDBToDBLogonForm"));
    auto fromMenu = AnswerNextDialog();
    Action(&form, "actLogon")->trigger();
    EXPECT_TRUE(fromMenu->Seen);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillmoor"));
    ExpectLoggedOff(form);
}

// Shown with neither side connected, the window asks for the logon at once; the real dialog logs
// on to Northwind and a new Access file, both trees fill, the caption names both databases and
// the launcher follows once. Logoff then closes the data view and restores the logged-off state.
TEST_F(MainFormTest, LogonThroughTheDialogFillsBothTreesAndLogoffRestoresEverything)
{
    QM_REQUIRE_FIXTURES();
    const QString northwind = NorthwindFile();
    const QString accessFile = dir.filePath(QStringLiteral("new target.accdb"));
    TMainForm form;
    std::shared_ptr<TSeenDialog> launcher;
    auto logon = AnswerNextDialog([&](QDialog *dialog) {
        // The launcher opens inside the same start-up step, as soon as the logon closes.
        launcher = AnswerNextDialog();
        LogOnThroughDialog(dialog, northwind, accessFile);
    });
    form.show();
    ASSERT_TRUE(WaitFor([&] { return logon->Seen; }));
    EXPECT_EQ(logon->ClassName, QStringLiteral("TDBToDBLogonForm"));
    ASSERT_TRUE(WaitFor([&] { return launcher && launcher->Seen; }));
    EXPECT_EQ(launcher->ClassName, QStringLiteral("TStartTaskDlg"));
    EXPECT_EQ(launcher->Title, QStringLiteral("Start a task - Quillmoor"));

    // The new Access file exists and is a database the engine opens.
    ASSERT_TRUE(QFileInfo::exists(accessFile));
    EXPECT_NO_THROW(accessdb::Database::open(QFile::encodeName(accessFile).toStdString()));

    const QString expected = QStringLiteral("Quillmoor -- Source SQLite: ")
                             + source->GetDictionary()->GetConnectionName() + QStringLiteral("  Target Access: ")
                             + target->GetDictionary()->GetConnectionName();
    EXPECT_EQ(form.windowTitle(), expected);
    EXPECT_TRUE(form.windowTitle().contains(QFileInfo(northwind).fileName()));
    EXPECT_TRUE(form.windowTitle().contains(QFileInfo(accessFile).fileName()));
    auto *pgDBs = form.findChild<QTabWidget *>(QStringLiteral("pgDBs"));
    EXPECT_EQ(pgDBs->tabText(0), QStringLiteral("SQLite (Source)"));
    EXPECT_EQ(pgDBs->tabText(1), QStringLiteral("Access (Target)"));
    auto *sourceTree = form.findChild<QTreeWidget *>(QStringLiteral("tvSourceDB"));
    auto *targetTree = form.findChild<QTreeWidget *>(QStringLiteral("tvTargetDB"));
    ASSERT_NE(FindNode(sourceTree, QStringLiteral("Customers")), nullptr);
    EXPECT_GT(targetTree->topLevelItemCount(), 0);
    EXPECT_FALSE(Action(&form, "actLogon")->isEnabled());
    for (const char *name : kLogonActions)
        EXPECT_TRUE(Action(&form, name)->isEnabled()) << name;
    for (const char *name : kDropDownButtons)
        EXPECT_TRUE(form.findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled()) << name;

    // View Table Data of the selected table opens a data view child with its own tab.
    sourceTree->setCurrentItem(FindNode(sourceTree, QStringLiteral("Customers")));
    Action(&form, "actSourceViewTableData")->trigger();
    ASSERT_EQ(Tabs(&form)->count(), 1);
    EXPECT_TRUE(Tabs(&form)->isVisible());
    EXPECT_EQ(Tabs(&form)->tabText(0),
              QStringLiteral("Source SQLite: ") + source->GetDictionary()->GetSelectAllSql(QString(), "Customers"));

    Action(&form, "actLogoff")->trigger();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillmoor -- Not Logged On"));
    EXPECT_TRUE(WaitFor([&] { return form.findChild<QMdiArea *>()->subWindowList().isEmpty(); }));
    EXPECT_EQ(Tabs(&form)->count(), 0);
    EXPECT_EQ(pgDBs->tabText(0), QStringLiteral("Source DB"));
    ExpectLoggedOff(form);
}

TEST_F(MainFormTest, ViewTableDataWithoutASelectionAsksForOne)
{
    ConnectBoth(SmallSqliteFile());
    TMainForm form;
    form.AfterLogon();
    auto message = AnswerNextDialog();
    Action(&form, "actTargetViewTableData")->trigger();
    EXPECT_TRUE(message->Seen);
    EXPECT_EQ(message->Text, QStringLiteral("Please select a Access table or view."));
    EXPECT_EQ(Tabs(&form)->count(), 0);
}

// The launcher follows the start only when both sides are connected, at most once per run, and
// never once switched off; the switch is stored when clicked and holds for the next window.
TEST_F(MainFormTest, LauncherAfterStartHonoursTheStoredSwitch)
{
    ConnectBoth(SmallSqliteFile());
    {
        TMainForm form;
        auto launcher = AnswerNextDialog([](QDialog *dialog) {
            dialog->findChild<QAbstractButton *>(QStringLiteral("chkNotShow"))->click();
            dialog->reject();
        });
        form.show();
        ASSERT_TRUE(WaitFor([&] { return launcher->Seen; }));
        EXPECT_EQ(launcher->ClassName, QStringLiteral("TStartTaskDlg"));
        // Shown again in the same run: no second launcher.
        form.hide();
        auto again = AnswerNextDialog();
        form.show();
        EXPECT_FALSE(WaitFor([&] { return again->Seen; }, 300));
    }
    ShowLaunch = true; // what a new run reads is the stored value, not this variable
    LoadAppSettings();
    EXPECT_FALSE(ShowLaunch);
    TMainForm next;
    auto none = AnswerNextDialog();
    next.show();
    EXPECT_FALSE(WaitFor([&] { return none->Seen; }, 300));
    CancelPendingAnswers();
    // The launcher opened by hand shows the switch as stored.
    auto byHand = AnswerNextDialog([](QDialog *dialog) {
        EXPECT_TRUE(dialog->findChild<QAbstractButton *>(QStringLiteral("chkNotShow"))->isChecked());
        dialog->reject();
    });
    next.findChild<QToolButton *>(QStringLiteral("btnTaskList"))->click();
    EXPECT_TRUE(byHand->Seen);
}
