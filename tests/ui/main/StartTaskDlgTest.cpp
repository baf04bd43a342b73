// The launcher: its choices reach the main window's wizards and session actions, its arrow
// buttons list the recent sessions of their kind, and its switch is stored when clicked.
#include "MainFormFixture.h"

#include "app/UAppSettings.h"
#include "app/URecentFileList.h"
#include "ui/main/UStartTaskDlg.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// Collects one line per launcher event in the order they fire, so a test can compare the whole
// sequence with one expected list.
struct TCalls {
    QStringList log;
};

TStartTaskEvents Recording(TCalls &calls)
{
    TStartTaskEvents events;
    events.NewWizard = [&calls](const QString &type) { calls.log << "new " + type; };
    events.ChooseSession = [&calls](const QString &type) { calls.log << "choose " + type; };
    events.OpenSession = [&calls](const QString &type, const QString &file) { calls.log << "open " + type + " " + file; };
    return events;
}

} // namespace

TEST_F(MainFormTest, LauncherChoicesRunTheirKindAndCloseTheLauncher)
{
    struct Case {
        const char *button;
        const char *call;
    };
    // Each button name is paired with the single log line its click must produce: the four import
    // links start a wizard, while the session links and the two arrow buttons' own clicks choose a
    // session of the same kind, for example btnSimilarSessions gives "choose TableSetToTable".
    const Case cases[] = {
        {"lnkImportFromTable", "new TableToTable"},
        {"lnkImportFromQuery", "new QueryToTable"},
        {"lnkImportAllTables", "new TableSetToTableSet"},
        {"lnkImportSimilarTables", "new TableSetToTable"},
        {"lnkTableSession", "choose TableToTable"},
        {"lnkQuerySession", "choose QueryToTable"},
        {"lnkAllSession", "choose TableSetToTableSet"},
        {"lnkSimilarSession", "choose TableSetToTable"},
        {"btnTableSessions", "choose TableToTable"},
        {"btnSimilarSessions", "choose TableSetToTable"},
    };
    for (const Case &c : cases) {
        // A fresh log and launcher for each case, so one case's call or hidden dialog cannot carry
        // into the next.
        TCalls calls;
        TStartTaskDlg launcher(Recording(calls));
        launcher.show();
        launcher.findChild<QAbstractButton *>(QString::fromLatin1(c.button))->click();
        // Comparing whole lists checks that exactly one callback fired, not just that the expected
        // one is among several.
        EXPECT_EQ(calls.log, QStringList{QString::fromLatin1(c.call)}) << c.button;
        EXPECT_FALSE(launcher.isVisible()) << c.button;
    }
}

TEST_F(MainFormTest, LauncherArrowMenusListTheRecentSessionsOfTheirKind)
{
    // Entries are added oldest first and the menu must list the newest first, hence the reversed
    // order checked below; the ampersand checks that the path reaches the action's data unaltered.
    TRecentFileList similar(AppRegistryKey() + QStringLiteral("\\SimilarTablesSessions"));
    similar.Add(QStringLiteral("/data/older.uls"));
    similar.Add(QStringLiteral("/data/R&D newest.uls"));
    TRecentFileList tables(AppRegistryKey() + QStringLiteral("\\TableSessions"));
    tables.Add(QStringLiteral("/data/one.uld"));

    TCalls calls;
    TStartTaskDlg launcher(Recording(calls));
    launcher.show();
    QMenu *menu = launcher.findChild<QToolButton *>(QStringLiteral("btnSimilarSessions"))->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->data().toString(), QStringLiteral("/data/R&D newest.uls"));
    EXPECT_EQ(menu->actions().at(1)->data().toString(), QStringLiteral("/data/older.uls"));
    // One table session gives one entry; no query sessions were added, so that button still has a
    // menu but it is empty.
    EXPECT_EQ(launcher.findChild<QToolButton *>(QStringLiteral("btnTableSessions"))->menu()->actions().size(), 1);
    EXPECT_TRUE(launcher.findChild<QToolButton *>(QStringLiteral("btnQuerySessions"))->menu()->actions().isEmpty());
    // Triggering the first entry must open that file as a similar-tables session (kind
    // TableSetToTable) and hide the launcher.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(calls.log, QStringList{"open TableSetToTable /data/R&D newest.uls"});
    EXPECT_FALSE(launcher.isVisible());
}

TEST_F(MainFormTest, LauncherSwitchIsStoredTheMomentItIsClicked)
{
    // The first round expects the box unchecked, and its click stores that the launcher is not
    // shown; the second round starts from that stored value, so the box is checked and its click
    // stores showing again.
    for (const bool off : {true, false}) {
        TCalls calls;
        TStartTaskDlg launcher(Recording(calls));
        auto *box = launcher.findChild<QAbstractButton *>(QStringLiteral("chkNotShow"));
        EXPECT_EQ(box->isChecked(), !off);
        // No OK or close follows the click, so the setting has to be written by the click itself.
        box->click();
        ShowLaunch = off; // the stored value, not this variable, must carry the choice
        LoadAppSettings();
        EXPECT_EQ(ShowLaunch, !off);
        EXPECT_EQ(launcher.windowTitle(), QStringLiteral("Start a task - Quillmoor"));
    }
}

TEST_F(MainFormTest, LauncherControlsHaveAccessibleNames)
{
    TCalls calls;
    TStartTaskDlg launcher(Recording(calls));
    // Every button the launcher owns, links and arrow buttons alike, must expose an accessible
    // name that is not blank after trimming.
    for (QAbstractButton *button : launcher.findChildren<QAbstractButton *>()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty()) << button->objectName().toStdString();
    }
}
