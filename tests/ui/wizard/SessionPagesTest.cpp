// Sessions and the wizard: a saved session opens at its summary with every page showing what it
// holds, and the Save Session button writes the file and the kind's recent list.
#include "WizardEnv.h"

#include "app/UMyIniFile.h"
#include "session/UConvertSession.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/USummaryDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

// Adds a helper that builds an Update-on-id Table To Table session through the pages and saves it
// to a file.
class SessionPagesTest : public WizardEnv
{
protected:
    // A Table To Table session of Customers into Customers by "Update" on "id", saved to File
    // through the pages.
    void SaveTableSession(const QString &File)
    {
        Open(QStringLiteral("TableToTable"));
        // Show Views is switched from its default so that the loaded session can be checked for
        // restoring it.
        Control<QCheckBox>(0, "chkShowViews")->click();
        Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
        Click(Page(0), "btnNext");
        Control<QComboBox>(1, "cbbLoadType")->setCurrentText(QStringLiteral("Update"));
        Control<QComboBox>(1, "cbbUpdateKey")->setCurrentText(QStringLiteral("id"));
        wizard->ViewConfiguration()->FormMapper().SaveAll();
        wizard->Session()->SaveToFile(File);
        // The wizard is dropped so that each test creates a fresh one before loading the file.
        wizard.reset();
    }
};

TEST_F(SessionPagesTest, LoadedSessionOpensAtTheSummaryAndBackShowsItsValues)
{
    const QString file = dir.filePath(QStringLiteral("customers.uld"));
    SaveTableSession(file);
    TMyIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("SourceTable"), QString()), QStringLiteral("Customers"));

    wizard = TConvertWizard::Create(QStringLiteral("TableToTable"));
    bool checked = false;
    // This runs inside the loaded wizard. It checks the summary first, then the destination page,
    // then the source page, and finally cancels. checked proves that it got that far.
    Later([&] {
        TSummaryDlg *summary = wizard->SummaryPage();
        EXPECT_TRUE(summary->isVisible());
        const QString text = summary->findChild<QPlainTextEdit *>(QStringLiteral("memSummary"))->toPlainText();
        // The streamed text is printed only when the expectation fails.
        EXPECT_TRUE(text.startsWith(QStringLiteral("From : DB: "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Table: Customers"))) << text.toStdString();
        Click(summary, "btnBack");
        EXPECT_TRUE(Page(1)->isVisible());
        EXPECT_EQ(Control<QComboBox>(1, "cbbDestTable")->currentText(), QStringLiteral("Customers"));
        EXPECT_EQ(Control<QComboBox>(1, "cbbLoadType")->currentText(), QStringLiteral("Update"));
        EXPECT_FALSE(Control<QComboBox>(1, "cbbUpdateKey")->isHidden());
        EXPECT_EQ(Control<QComboBox>(1, "cbbUpdateKey")->currentText(), QStringLiteral("id"));
        Click(Page(1), "btnBack");
        EXPECT_EQ(Control<QComboBox>(0, "cbbSourceTable")->currentText(), QStringLiteral("Customers"));
        EXPECT_TRUE(Control<QCheckBox>(0, "chkShowViews")->isChecked());
        // The data grid shows the three rows of Customers again after loading.
        EXPECT_EQ(Control<QTableWidget>(0, "grdData")->rowCount(), 3);
        checked = true;
        Click(Page(0), "btnCancel");
    });
    wizard->LoadSession(file);
    EXPECT_TRUE(checked);
}

TEST_F(SessionPagesTest, SaveSessionWritesTheFileAndTheRecentList)
{
    Open(QStringLiteral("TableToTable"));
    Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
    Click(Page(0), "btnNext");
    const QString file = dir.filePath(QStringLiteral("saved.uld"));
    TModalAnswerer answerer;
    // The save dialog is answered by typing the file path and pressing Save. A failing ASSERT_NE
    // returns only from this lambda.
    answerer.OnDialog = [&](QDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edtSessionFile"));
        ASSERT_NE(edit, nullptr);
        edit->setText(file);
        dialog->findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    };
    // The Save Session button lives on the run page, not on the destination page.
    Click(wizard->RunPage(), "btnSaveConfig");
    ASSERT_TRUE(QFile::exists(file));
    TMyIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("ConvertType"), QString()), QStringLiteral("TableToTable"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("DestTable"), QString()), QStringLiteral("Customers"));
    EXPECT_EQ(wizard->Session()->GetFileName(), file);
    // Saving also adds the file to the session's recent list.
    EXPECT_TRUE(wizard->Session()->GetRecentList().Items().contains(file));
}

TEST_F(SessionPagesTest, DestinationNextShowsTheSummaryOfTheSession)
{
    Open(QStringLiteral("TableToTable"));
    // Any message raised by Next is recorded, and none is expected.
    TModalAnswerer answerer;
    Control<QComboBox>(0, "cbbSourceTable")->setCurrentText(QStringLiteral("Customers"));
    Click(Page(0), "btnNext");
    Click(Page(1), "btnNext");
    EXPECT_TRUE(answerer.Messages.isEmpty()) << answerer.Messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(wizard->SummaryPage()->isVisible());
    EXPECT_FALSE(Page(1)->isVisible());
    const QString text = wizard->SummaryPage()->findChild<QPlainTextEdit *>(QStringLiteral("memSummary"))->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("To : DB: "))) << text.toStdString();
    // Customers appears twice in the summary, once as the source and once as the destination.
    EXPECT_EQ(text.count(QStringLiteral("Table: Customers")), 2) << text.toStdString();
    Click(wizard->SummaryPage(), "btnBack");
    EXPECT_TRUE(Page(1)->isVisible());
    EXPECT_EQ(Control<QComboBox>(1, "cbbDestTable")->currentText(), QStringLiteral("Customers"));
}

TEST_F(SessionPagesTest, SessionOfASourceTableThatIsGoneIsRefusedBeforeAnyPageShows)
{
    const QString file = dir.filePath(QStringLiteral("gone.uld"));
    SaveTableSession(file);
    // Only the source table name is replaced, so everything else in the file stays valid.
    TMyIniFile(file).WriteString(QStringLiteral("Load"), QStringLiteral("SourceTable"), QStringLiteral("Gone"));

    // The session reads its source while it loads, so a table that is gone ends the load with
    // the database's message; the caller (the dialog factory) shows it.
    wizard = TConvertWizard::Create(QStringLiteral("TableToTable"));
    QString message;
    // LoadSession reports the missing table by throwing, so the message is caught here rather than
    // shown.
    try {
        wizard->LoadSession(file);
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    }
    EXPECT_TRUE(message.contains(QStringLiteral("Gone"))) << message.toStdString();
    // The load must fail before any page of the wizard becomes visible.
    for (TWizardDlg *page : wizard->Pages())
        EXPECT_FALSE(page->isVisible());
}
