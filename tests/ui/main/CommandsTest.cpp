// No command of the main window may do nothing: each one opens its window or dialog, hands a
// file or address to the desktop, or changes the window visibly.
#include "MainFormFixture.h"

#include "app/UAppSettings.h"
#include "ui/main/UDBConvertFormManager.h"
#include "ui/main/UMDIPager.h"
#include "ui/main/UMainForm.h"
#include "ui/sql/USqlForm.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

// Looks an action up by object name; a missing one is a non-fatal failure tagged with that name,
// and the null result is still returned.
QAction *Action(QWidget *form, const char *name)
{
    auto *action = form->findChild<QAction *>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// Each test gets a fresh main form, built after both sides are connected to the small SQLite file,
// with AfterLogon called directly and the form left unshown.
class CommandsTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Connecting before the form exists lets AfterLogon run against live sides, which enables
        // the logon-only commands the tests trigger.
        ConnectBoth(SmallSqliteFile());
        form = std::make_unique<TMainForm>();
        form->AfterLogon();
        area = form->findChild<QMdiArea *>(QStringLiteral("mdiMain"));
    }

    std::unique_ptr<TMainForm> form;
    QMdiArea *area = nullptr;
};

} // namespace

TEST_F(CommandsTest, CommandsWithAWindowOfTheirOwnOpenIt)
{
    const char *const commands[] = {
        "actTableToTable", "actQueryToTable", "actTablesToTables", "actTablesToTable",
        "actTableToTableSession", "actQueryToTableSession", "actTablesToTablesSession", "actTablesToTableSession",
        "actOpenSourceSql", "actOpenTargetSql", "actCreateBatchFile",
        "actSourceViewTableData", "actTargetViewTableData", "miDatabaseInformation", "miScheduledTasks",
        "miShowLog", "miCheckUpdate", "miAbout"};
    for (const char *name : commands) {
        // Armed anew on each pass, so a dialog opened by an earlier command cannot count for this
        // one.
        auto seen = AnswerNextDialog();
        Action(form.get(), name)->trigger();
        // Checked without WaitFor: the dialog must have appeared before trigger() returns.
        EXPECT_TRUE(seen->Seen) << name;
    }
}

// The Query commands open an SQL window as a child on their side, captioned after the side.
TEST_F(CommandsTest, QueryCommandsOpenAnSqlWindowAsAChild)
{
    for (const char *name : {"actQuerySource", "actQueryTarget"}) {
        // Counting before each trigger checks that this command adds exactly one sub-window, not
        // merely that some exist.
        const int before = int(area->subWindowList().size());
        Action(form.get(), name)->trigger();
        ASSERT_EQ(area->subWindowList().size(), before + 1) << name;
        QMdiSubWindow *window = area->subWindowList().constLast();
        EXPECT_NE(window->findChild<TSqlForm *>(), nullptr) << name;
        EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("Query"))) << window->windowTitle().toStdString();
    }
}

// A session action's open dialog adds the kind's extension to a name typed without one, and the
// chosen file goes on to the wizard of that kind (which answers with a window of its own).
TEST_F(CommandsTest, SessionDialogAddsTheKindsExtension)
{
    // An empty file is enough; it has to exist so the open dialog accepts the completed name.
    const QString session = dir.filePath(QStringLiteral("monthly.uls"));
    QFile(session).open(QIODevice::WriteOnly);
    std::shared_ptr<TSeenDialog> wizard;
    QStringList chosen;
    auto fileDialog = AnswerNextDialog([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("uls"));
        EXPECT_EQ(files->nameFilters(), QStringList{"Import Similar Tables Session File (*.uls)"});
        files->setDirectory(dir.path());
        // fileNameEdit is the name edit inside Qt's own file dialog; typing "monthly" with no
        // extension exercises the default suffix, giving monthly.uls.
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("monthly"));
        // Armed here, not before the trigger, so the file dialog takes the first answer and this
        // one waits for the wizard.
        wizard = AnswerNextDialog();
        // QFileDialog::accept() is protected, so it is reached through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
        chosen = files->selectedFiles();
    });
    Action(form.get(), "actTablesToTableSession")->trigger();
    ASSERT_TRUE(fileDialog->Seen);
    EXPECT_EQ(chosen, QStringList{session});
    // The wizard may open after trigger() returns, hence the wait; the null check covers a
    // callback that never ran.
    EXPECT_TRUE(wizard && WaitFor([&] { return wizard->Seen; }));
}

TEST_F(CommandsTest, HelpCommandsHandFilesAndAddressesToTheDesktop)
{
    // While it lives, desktop URLs collect in call order, so indices 0 to 3 follow the four
    // commands below.
    TUrlCatcher urls;
    for (const char *name : {"miContent", "miOpenExceptionFile", "miHomepage", "miSupportEmail"})
        Action(form.get(), name)->trigger();
    ASSERT_EQ(urls.Urls.size(), 4);
    const QString guide = urls.Urls.at(0).toLocalFile();
    EXPECT_TRUE(guide.endsWith(QStringLiteral("/help/index.html"))) << guide.toStdString();
    QFile guideFile(guide);
    ASSERT_TRUE(guideFile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guideFile.readAll());
    for (const char *topic : {"Logging on", "The four kinds of import", "Sessions", "The command line", "Scheduled runs"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(topic))) << topic;
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(guide).path() + QStringLiteral("/guide.css")));
    const QString exceptionFile = urls.Urls.at(1).toLocalFile();
    EXPECT_EQ(QFileInfo(exceptionFile).fileName(), QStringLiteral("exception.log"));
    EXPECT_TRUE(QFileInfo::exists(exceptionFile)); // created when missing
    EXPECT_EQ(urls.Urls.at(2).scheme(), QStringLiteral("https"));
    EXPECT_EQ(urls.Urls.at(3).toString(), QStringLiteral("mailto:support@marrowby.com"));
}

TEST_F(CommandsTest, WindowCommandsArrangeTheChildren)
{
    ShowLaunch = false;
    auto logon = AnswerNextDialog(); // both sides connected, launcher off: nothing may appear
    form->show();
    // A 200 ms wait that is expected to time out; WaitFor returning false is the pass.
    EXPECT_FALSE(WaitFor([&] { return logon->Seen; }, 200));
    // Drops the unused answer so it cannot catch a dialog opened later in the test.
    CancelPendingAnswers();
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("tvSourceDB"));
    const auto found = tree->findItems(QStringLiteral("items"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    tree->setCurrentItem(found.constFirst());
    Action(form.get(), "actSourceViewTableData")->trigger();
    // A plain second child added straight through the pager gives the two windows the layout
    // checks compare.
    form->FormManager()->Pager()->AddChild([] { return new QWidget; }, QStringLiteral("Second"));
    ASSERT_EQ(area->subWindowList().size(), 2);
    for (const char *name : {"actWindowArrange", "actWindowCascade", "actWindowClose", "actWindowMinimizeAll",
                             "actWindowTileHorizontal", "actWindowTileVertical"})
        EXPECT_TRUE(Action(form.get(), name)->isEnabled()) << name;

    Action(form.get(), "actWindowTileVertical")->trigger();
    // Taken once, so each later check compares the same two windows in the same order.
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    // Tiled vertically, the two windows sit side by side: same top edge, different left edges.
    EXPECT_EQ(windows.at(0)->geometry().top(), windows.at(1)->geometry().top());
    EXPECT_NE(windows.at(0)->geometry().left(), windows.at(1)->geometry().left());
    Action(form.get(), "actWindowTileHorizontal")->trigger();
    EXPECT_EQ(windows.at(0)->geometry().left(), windows.at(1)->geometry().left());
    EXPECT_NE(windows.at(0)->geometry().top(), windows.at(1)->geometry().top());
    Action(form.get(), "actWindowCascade")->trigger();
    EXPECT_NE(windows.at(0)->geometry().topLeft(), windows.at(1)->geometry().topLeft());
    Action(form.get(), "actWindowMinimizeAll")->trigger();
    EXPECT_TRUE(windows.at(0)->isMinimized() && windows.at(1)->isMinimized());
    Action(form.get(), "actWindowArrange")->trigger();
    // Arranging minimized windows lines them along the bottom of the viewport; QRect::bottom() is
    // top + height - 1, so a viewport 600 high gives bottom() 599, hence the + 1.
    const int bottom = area->viewport()->height();
    for (QMdiSubWindow *window : windows)
        EXPECT_EQ(window->geometry().bottom() + 1, bottom);
    Action(form.get(), "actWindowClose")->trigger();
    EXPECT_EQ(form->FormManager()->PageCount(), 1);
    form->FormManager()->CloseAll();
    EXPECT_FALSE(Action(form.get(), "actWindowCascade")->isEnabled());

    Action(form.get(), "actExit")->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CommandsTest, EveryOperableControlHasAnAccessibleName)
{
    QStringList missing;
    // findChildren searches recursively, so nested controls are included.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const bool operable = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                              || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w);
        // Skipped: non-operable widgets, unnamed ones, Qt's internal qt_ children, and controls
        // living in another top-level window.
        if (!operable || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))
            || w->window() != form.get())
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        // trimmed() makes a whitespace-only name count as missing, as does a widget with no
        // accessible interface.
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            missing << w->objectName();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}
