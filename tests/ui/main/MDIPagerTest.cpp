// The child window tabs: which tab becomes active after a close, renaming, the tab popup, a
// child that cannot be created, and the strip hidden while empty.
#include "MainFormFixture.h"

#include "ui/main/UDBConvertFormManager.h"
#include "ui/main/UMDIPager.h"
#include "ui/main/UMainForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

#include <stdexcept>

namespace {

// No sides are connected here, so showing the form brings up the logon dialog; tests that check
// tab visibility call ShowLoggedOff first.
class MDIPagerTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        form = std::make_unique<TMainForm>();
        pager = form->FormManager()->Pager();
        tabs = form->findChild<QTabBar *>(QStringLiteral("pgcChild"));
        area = form->findChild<QMdiArea *>(QStringLiteral("mdiMain"));
    }

    // Shows the window and cancels the logon it asks for at once.
    void ShowLoggedOff()
    {
        auto logon = AnswerNextDialog();
        form->show();
        ASSERT_TRUE(WaitFor([&] { return logon->Seen; }));
        // Confirms the dialog answered was the logon one and not some other.
        ASSERT_EQ(logon->ClassName, QStringLiteral("TDBToDBLogonForm"));
    }

    // Children captioned by Captions, in order.
    void AddChildren(const QStringList &captions)
    {
        // An ASSERT inside this helper only leaves the helper; the calling test carries on after a
        // failed add.
        for (const QString &caption : captions)
            ASSERT_NE(pager->AddChild([] { return new QWidget; }, caption), nullptr);
    }

    QStringList TabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

    QString ActiveChildCaption() const
    {
        QMdiSubWindow *window = area->activeSubWindow();
        // Empty when no child is active, so a missing child compares unequal to any caption.
        return window != nullptr ? window->widget()->windowTitle() : QString();
    }

    void CloseAndSettle(int index)
    {
        pager->ClosePage(index);
        // Lets the close and the activation it causes finish before the caller checks the tabs.
        QApplication::processEvents();
    }

    std::unique_ptr<TMainForm> form;
    TMDIPager *pager = nullptr;
    QTabBar *tabs = nullptr;
    QMdiArea *area = nullptr;
};

} // namespace

TEST_F(MDIPagerTest, ClosingActivatesTheTabBeforeOrWrapsToTheLast)
{
    ShowLoggedOff();
    struct Case {
        int closed;
        QStringList remaining;
        QString active;
    };
    // B is made active first, yet in each case the new active tab is the one before the closed
    // index, wrapping to the last: closing 0 gives C, closing 1 gives A, closing 2 gives B.
    const Case cases[] = {
        {0, {"B", "C"}, "C"}, // the first closed: the last tab
        {1, {"A", "C"}, "A"},
        {2, {"A", "B"}, "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.closed);
        AddChildren({"A", "B", "C"});
        pager->ActivatePage(1);
        CloseAndSettle(c.closed);
        EXPECT_EQ(TabTexts(), c.remaining);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), c.active);
        EXPECT_EQ(ActiveChildCaption(), c.active);
        // Clearing all children resets each pass to A, B, C; the strip hides once no tab is left.
        pager->CloseAll();
        QApplication::processEvents();
        EXPECT_EQ(tabs->count(), 0);
        EXPECT_FALSE(tabs->isVisible());
    }
}

TEST_F(MDIPagerTest, SelectingATabBringsItsChildForwardAndTheOnlyCloseHidesTheStrip)
{
    ShowLoggedOff();
    AddChildren({"A", "B"});
    EXPECT_TRUE(tabs->isVisible());
    // The child added last is the active one.
    EXPECT_EQ(ActiveChildCaption(), QStringLiteral("B"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(ActiveChildCaption(), QStringLiteral("A"));
    // The brought-forward child fills the area maximized.
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());
    // Closing a child itself (its own close box) removes its tab too.
    area->activeSubWindow()->close();
    // Flushes pending deferred deletions so the closed child is gone before its tab is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TabTexts(), QStringList{"B"});
    CloseAndSettle(0);
    // isVisible() only tells something because ShowLoggedOff showed the form.
    EXPECT_FALSE(tabs->isVisible());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(MDIPagerTest, RenameTakesANameAsTypedAndKeepsTheOldOneForBlanks)
{
    // The form is never shown here; renaming works on the tabs all the same.
    AddChildren({"Source SQLite: select * from \"a\"", "Second"});
    struct Case {
        QString typed;
        QString expected;
    };
    // Cases run in order on tab 0, each starting from the last result: the first name is kept with
    // its spaces, then a whitespace-only and an empty entry both leave it unchanged.
    const Case cases[] = {{"  My rows ", "  My rows "}, {"   ", "  My rows "}, {"", "  My rows "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString before = tabs->tabText(0);
        auto seen = AnswerNextDialog([&](QDialog *dialog) {
            // The dialog opens with the current name in both the label and the edit.
            EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lblCurrentName"))->text(), before);
            EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("edtNewName"))->text(), before);
            dialog->findChild<QLineEdit *>(QStringLiteral("edtNewName"))->setText(c.typed);
            dialog->accept();
        });
        pager->RenamePage(0);
        EXPECT_EQ(seen->Title, QStringLiteral("Rename Tab Name"));
        EXPECT_EQ(tabs->tabText(0), c.expected);
        // The child's own caption follows the tab text.
        EXPECT_EQ(pager->ChildAt(0)->windowTitle(), c.expected);
    }
    // Cancel changes nothing.
    AnswerNextDialog([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("edtNewName"))->setText(QStringLiteral("No"));
        dialog->reject();
    });
    pager->RenamePage(0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("  My rows "));
}

TEST_F(MDIPagerTest, TabPopupActsOnTheRightClickedTab)
{
    ShowLoggedOff();
    AddChildren({"A", "B", "C"});
    // Emitting the request at the centre of tab 0 drives the same handler a right-click there
    // would.
    emit tabs->customContextMenuRequested(tabs->tabRect(0).center());
    EXPECT_EQ(pager->ClickedIndex(), 0);
    // The right-clicked tab also becomes the active one.
    EXPECT_EQ(ActiveChildCaption(), QStringLiteral("A"));
    QMenu *menu = pager->TabMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Close"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Rename"));
    // Hidden so no popup stays open while its actions are triggered directly.
    menu->hide();
    AnswerNextDialog([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("edtNewName"))->setText(QStringLiteral("First"));
        dialog->accept();
    });
    menu->actions().at(1)->trigger();
    EXPECT_EQ(TabTexts(), (QStringList{"First", "B", "C"}));
    // Close then acts on the same remembered index, removing the renamed tab.
    menu->actions().at(0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(TabTexts(), (QStringList{"B", "C"}));
}

TEST_F(MDIPagerTest, AChildThatCannotBeCreatedShowsSystemErrorAndAddsNoTab)
{
    // One factory throws and one returns null; both must end in the same error box and a null
    // result.
    const std::function<QWidget *()> failing[] = {
        [] () -> QWidget * { throw std::runtime_error("no memory"); },
        [] () -> QWidget * { return nullptr; },
    };
    for (const auto &create : failing) {
        auto seen = AnswerNextDialog();
        EXPECT_EQ(pager->AddChild(create, QStringLiteral("X")), nullptr);
        EXPECT_EQ(seen->Title, QStringLiteral("System Error"));
        EXPECT_EQ(seen->Text, QStringLiteral("Form create error, please send mail to support@marrowby.com!"));
        // Checked per pass so neither failure leaves a tab behind.
        EXPECT_EQ(tabs->count(), 0);
    }
}
