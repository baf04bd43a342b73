// The two-page logon dialog driven as a person drives it: by the controls' object names.
#include "DbSidesTest.h"
#include "WindowTestHelpers.h"

#include "db/UDBLogon.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/sqlite/SqlCipherLibrary.h"
#include "ui/db/UDBLogonPage.h"
#include "ui/db/UDBToDBLogonForm.h"
#include "util/Exception.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Looks up a control by object name; a miss is reported with that name as a non-fatal failure, and
// null is returned.
template <class T> T *Find(QWidget *parent, const char *name)
{
    T *control = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

void TypeInto(QWidget *page, const char *edit, const QString &text)
{
    auto *line = Find<QLineEdit>(page, edit);
    // Clearing first replaces any remembered text instead of appending to it, and an empty text
    // leaves the edit empty.
    line->clear();
    // Types key by key, so the edit receives its key events as it would from a person.
    QTest::keyClicks(line, text);
}

void Click(QWidget *parent, const char *button)
{
    QTest::mouseClick(Find<QAbstractButton>(parent, button), Qt::LeftButton);
}

QString StatusOf(QWidget *page)
{
    // Each logon page shows its connection state in the label named lblConnect.
    return Find<QLabel>(page, "lblConnect")->text();
}

} // namespace

class LogonDialogTest : public DbSidesTest
{
};

TEST_F(LogonDialogTest, LogsOnToSqliteAndANewAccessFileAndRemembersBoth)
{
    const QString sqliteFile = NumberedFile(QStringLiteral("source.db"), 3);
    const QString accessFile = dir.filePath(QStringLiteral("made by the dialog.accdb"));
    bool loggedOn = false;
    std::shared_ptr<TSeenDialog> saveDialog;
    {
        TDBToDBLogonForm form;
        EXPECT_EQ(form.windowTitle(), "Quillmoor Logon");
        auto *pages = Find<QTabWidget>(&form, "pgcDB");
        EXPECT_EQ(pages->tabText(0), "SQLite (Source)");
        EXPECT_EQ(pages->tabText(1), "Access (Target)");
        QWidget *sourcePage = form.GetSourcePage();
        QWidget *targetPage = form.GetTargetPage();
        // isVisibleTo(&form) checks visibility relative to the form, so it works before the form
        // is shown.
        EXPECT_FALSE(Find<QPushButton>(sourcePage, "btnNew")->isVisibleTo(&form)) << "New  only on the target";

        // ShowLogon blocks in the dialog's own loop, so the whole session is queued to run inside
        // it and ends by clicking the form's btConnect.
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(StatusOf(sourcePage), "Not Connected.");
            TypeInto(sourcePage, "edtSqliteFile", sqliteFile);
            Click(sourcePage, "btnConnect");
            EXPECT_EQ(StatusOf(sourcePage), "Connected.");

            pages->setCurrentIndex(1);
            EXPECT_TRUE(Find<QPushButton>(targetPage, "btnNew")->isVisible());
            // Armed before New is clicked, because New opens a modal file chooser; the answer
            // selects accessFile and accepts.
            saveDialog = AnswerNextDialog([&](QDialog *dialog) {
                auto *chooser = qobject_cast<QFileDialog *>(dialog);
                ASSERT_NE(chooser, nullptr);
                chooser->selectFile(accessFile);
                dialog->accept();
            });
            Click(targetPage, "btnNew");
            EXPECT_EQ(Find<QLineEdit>(targetPage, "edtAccessFile")->text(), accessFile);
            // New only fills in the file name, and the file must not exist until Connect.
            EXPECT_FALSE(QFileInfo::exists(accessFile)) << "the Access file is made by the next Connect";
            Click(targetPage, "btnConnect");
            EXPECT_EQ(StatusOf(targetPage), "Connected.");
            Click(&form, "btConnect");
        });
        // ShowLogon returns once btConnect closes the dialog.
        loggedOn = form.ShowLogon();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(loggedOn);
    ASSERT_TRUE(saveDialog->Seen);
    EXPECT_EQ(saveDialog->Title, "New Access File");
    ASSERT_TRUE(QFileInfo::exists(accessFile));
    // The target connection belongs to the fixture and outlives the form, so it is disconnected
    // before the separate reader opens the file.
    target->GetConnection()->disconnect();
    const auto database = accessdb::Database::open(accessFile.toStdString());
    // The checker's report shows that the dialog made a valid file that contains tables.
    const accessdb::CheckReport report = accessdb::Checker(*database).run();
    EXPECT_TRUE(report.ok());
    EXPECT_GT(report.tables, 0u) << "the system tables of a real Access file";

    // A new dialog offers both logons again, each selected on its own side.
    TDBToDBLogonForm again;
    // A fresh form must pre-fill both paths from what the first form remembered.
    EXPECT_EQ(Find<QLineEdit>(again.GetSourcePage(), "edtSqliteFile")->text(), sqliteFile);
    EXPECT_EQ(Find<QLineEdit>(again.GetTargetPage(), "edtAccessFile")->text(), accessFile);
    EXPECT_EQ(Find<QComboBox>(again.GetTargetPage(), "cbbRecentDatabases")->currentText(), accessFile);
}

TEST_F(LogonDialogTest, RefusedAndFailedLogonsShowTheirMessages)
{
    const QString missingFolder = dir.filePath(QStringLiteral("no such folder"));
    const QString accessInMissingFolder = missingFolder + QStringLiteral("/new.mdb");
    // Each case gives the page, the edit to fill, the text typed, and the expected message box
    // text and status label.
    struct Case
    {
        const char *what;
        bool target;
        const char *edit;
        QString file;
        QString message;
        QString status;
    };
    const QList<Case> cases{
        {"empty SQLite file name", false, "edtSqliteFile", QString(), "Please input Sqlite file name.", "Not Connected."},
        {"empty Access file name", true, "edtAccessFile", QString(), "Please input Access file name.", "Not Connected."},
        {"missing folder", true, "edtAccessFile", accessInMissingFolder,
         "Directory \"" + missingFolder + "\" not exists.  Please close Access file \"" + accessInMissingFolder
             + "\" if it opened in other program.",
         "Cannot Connect."},
    };
    // A new form per case, so no connection or focus state carries over between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDBToDBLogonForm form;
        form.show();
        // static_cast gives both arms of ?: the same type.
        QWidget *page = c.target ? static_cast<QWidget *>(form.GetTargetPage()) : form.GetSourcePage();
        Find<QTabWidget>(&form, "pgcDB")->setCurrentIndex(c.target ? 1 : 0);
        TypeInto(page, c.edit, c.file);
        // Armed before the click, because Connect shows its error box modally.
        const auto seen = AnswerNextMessageBox();
        Click(page, "btnConnect");
        EXPECT_TRUE(seen->Seen);
        EXPECT_EQ(seen->Text, c.message);
        EXPECT_EQ(StatusOf(page), c.status);
        // A failed connect must not create the missing folder.
        EXPECT_FALSE(QFileInfo::exists(missingFolder));
        // When the name is empty, focus must go back into the edit that needs filling.
        if (c.file.isEmpty())
            EXPECT_EQ(form.focusWidget(), Find<QLineEdit>(page, c.edit));
    }
}

TEST_F(LogonDialogTest, WrongPasswordOnAnEncryptedSqliteFileSaysSoPlainly)
{
    // Skips when the SQLCipher library cannot be loaded, because the encrypted file cannot be made
    // without it.
    try {
        dbc::SqlCipherLibrary::instance();
    } catch (const Exception &e) {
        GTEST_SKIP() << "no SQLCipher: " << e.message().toStdString();
    }
    const QString file = dir.filePath(QStringLiteral("secret.db"));
    {
        // A separate connection writes the encrypted file and is destroyed at the end of this
        // block, before the dialog opens the file.
        dbc::Connection c(QStringLiteral("SQLite"));
        c.setDatabase(file);
        // These options force the file to be created and encrypted with a known key, so any other
        // key must fail.
        c.specificOptions().setValue(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        c.specificOptions().setValue(QStringLiteral("EncryptionAlgorithm"), QStringLiteral("leAES256"));
        c.specificOptions().setValue(QStringLiteral("EncryptionKey"), QStringLiteral("right"));
        c.connect();
        dbc::Query create(&c);
        create.setSql(QStringLiteral("create table t (a text)"));
        create.execute();
    }
    TDBToDBLogonForm form;
    form.show();
    QWidget *page = form.GetSourcePage();
    TypeInto(page, "edtSqliteFile", file);
    // A password that differs from the key used to create the file.
    TypeInto(page, "edtPassword", QStringLiteral("Xq9-guess"));
    const auto seen = AnswerNextMessageBox();
    Click(page, "btnConnect");
    ASSERT_TRUE(seen->Seen);
    EXPECT_TRUE(seen->Text.endsWith("  Sqlite file: " + file)) << seen->Text.toStdString();
    EXPECT_TRUE(seen->Text.contains("either the password is wrong")) << seen->Text.toStdString();
    // The message must not repeat the typed password.
    EXPECT_FALSE(seen->Text.contains("Xq9-guess")) << seen->Text.toStdString();
    EXPECT_EQ(StatusOf(page), "Cannot Connect.");
    // The fixture's source connection stays disconnected after the failure.
    EXPECT_FALSE(source->GetConnection()->connected());
}

TEST_F(LogonDialogTest, OkAsksForTheSideThatIsNotConnected)
{
    const QString sqliteFile = NumberedFile(QStringLiteral("source.db"), 1);
    TDBToDBLogonForm form;
    form.show();
    auto *pages = Find<QTabWidget>(&form, "pgcDB");
    auto seen = AnswerNextMessageBox();
    // With neither side connected, OK asks for the source first and switches to its tab.
    Click(&form, "btConnect");
    EXPECT_EQ(seen->Text, "Please log on to source SQLite");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(form.isVisible());

    // Enter in the file edit connects that page, not the dialog.
    TypeInto(form.GetSourcePage(), "edtSqliteFile", sqliteFile);
    // Return in the file edit connects that page, and the dialog stays open, so Return is not
    // taken by the dialog's default button.
    QTest::keyClick(Find<QLineEdit>(form.GetSourcePage(), "edtSqliteFile"), Qt::Key_Return);
    EXPECT_EQ(StatusOf(form.GetSourcePage()), "Connected.");
    EXPECT_TRUE(form.isVisible());

    seen = AnswerNextMessageBox();
    // Now only the target is missing, so the request names it and its tab becomes current.
    Click(&form, "btConnect");
    EXPECT_EQ(seen->Text, "Please log on to target Access");
    EXPECT_EQ(pages->currentIndex(), 1);

    // Escape rejects the dialog.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(LogonDialogTest, BrowseTakesTheChosenFileWithTheKindsFilter)
{
    const QString file = NumberedFile(QStringLiteral("chosen.db3"), 1);
    TDBToDBLogonForm form;
    form.show();
    QStringList filters;
    // Captures the chooser's filters before choosing a file, so the test can check which kinds are
    // offered.
    AnswerNextDialog([&](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(chooser, nullptr);
        filters = chooser->nameFilters();
        chooser->selectFile(file);
        dialog->accept();
    });
    Click(form.GetSourcePage(), "btnBrowse");
    // Exactly one filter is expected, listing three extensions, and chosen.db3 matches it.
    EXPECT_EQ(filters, QStringList{"SQLite DB Files (*.db *.db3 *.sqlite)"});
    EXPECT_EQ(Find<QLineEdit>(form.GetSourcePage(), "edtSqliteFile")->text(), file);
}

TEST_F(LogonDialogTest, EveryControlHasAnAccessibleName)
{
    TDBToDBLogonForm form;
    form.show();
    EXPECT_EQ(ControlsWithoutAccessibleName(&form), QStringList());
    // Help answers even where the guide is not compiled in (this test program has no main window).
    const auto seen = AnswerNextMessageBox();
    // The answer armed above accepts the message box that Help shows.
    Click(&form, "btnHelp");
    EXPECT_EQ(seen->Text, "The user guide is missing from this program");
}

TEST_F(LogonDialogTest, HostKeyQuestionIsAskedWithOkAndCancel)
{
    const QString question = QStringLiteral("The authenticity of server can not be verified.\r\nFingerprint ...");
    // Runs once per button, so both return values of AskHostKey are checked.
    for (const auto answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
        QString buttons;
        const auto seen = AnswerNextDialog([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            // The button flags are compared as a number, so a mismatch prints readably.
            buttons = QString::number(box->standardButtons().toInt());
            box->button(answer)->click();
        });
        // AskHostKey blocks on its box until the answer clicks the requested button.
        const bool accepted = TDBLogonPage::AskHostKey(nullptr, question);
        EXPECT_EQ(seen->Text, question);
        EXPECT_EQ(buttons, QString::number((QMessageBox::Ok | QMessageBox::Cancel).toInt()));
        // Ok must give true and Cancel false.
        EXPECT_EQ(accepted, answer == QMessageBox::Ok);
    }
}
