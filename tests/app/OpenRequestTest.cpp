// `quillmoor --open FILE`: which arguments show the window, and what the window does with the file.
#include "app/UAppSettings.h"
#include "app/UCmdLineProcessor.h"
#include "app/UDBConvertApp.h"
#include "app/UOpenRequest.h"
#include "app/UQuillmoor.h"
#include "app/UStartup.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "ui/main/UMainForm.h"

#include <accessdb/DatabaseCreator.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Only a first argument of exactly lower-case "--open", alone or followed by one file, is a window
// request. WindowOpenFile returns that file, or an empty string in every other case.
TEST(WindowRequest, OnlyOpenAloneOrWithOneFileShowsTheWindow)
{
    const struct
    {
        QStringList Arguments;
        bool Window;
        const char *File;
    } rows[] = {
        {{}, false, ""},
        {{QStringLiteral("--open")}, true, ""},
        {{QStringLiteral("--open"), QStringLiteral("/data/job.ula")}, true, "/data/job.ula"},
        // Everything else keeps the unattended meaning, where unknown arguments are ignored.
        {{QStringLiteral("--open"), QStringLiteral("a.ula"), QStringLiteral("b.ula")}, false, ""},
        {{QStringLiteral("--open=job.ula")}, false, ""},
        {{QStringLiteral("job.ula")}, false, ""},
        {{QStringLiteral("session=job.ula"), QStringLiteral("--open")}, false, ""},
        {{QStringLiteral("--OPEN"), QStringLiteral("job.ula")}, false, ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(TCmdLineProcessor::IsWindowRequest(row.Arguments), row.Window) << row.Arguments.join(u' ').toStdString();
        EXPECT_EQ(TCmdLineProcessor::WindowOpenFile(row.Arguments), QString::fromUtf8(row.File))
            << row.Arguments.join(u' ').toStdString();
    }
}

// What showed up while the request was served: the wizard's summary page, the logon dialog, the
// launcher, message boxes. Each is closed as soon as it is seen, the way a user would cancel it.
struct TSeen
{
    bool Summary = false;
    QString SummaryTitle;
    bool Logon = false;
    bool Launcher = false;
    QStringList Messages;
};

class OpenRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TStartup::InitializeUnits();
        // ShowLaunch starts true so the tests can see the launcher suppressed while a session
        // opens and the setting restored afterwards.
        ShowLaunch = true;
        app = TQuillmoor::GetInstance();
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override
    {
        TConvertApp::FreeInstance();
        TStartup::FinalizeUnits();
    }

    QString SqliteFile()
    {
        const QString file = dir.filePath(QStringLiteral("shop.db"));
        sqlite3 *db = nullptr;
        // This creates a SQLite database with one table, items, holding one row. Return codes are
        // not checked.
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO items VALUES (1, 'Pen');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }
    QString AccessFile()
    {
        const QString file = dir.filePath(QStringLiteral("shop.accdb"));
        accessdb::createDatabase(file.toStdString());
        return file;
    }
    QString SessionFile(const QString &Source, const QString &Target)
    {
        const QString file = dir.filePath(QStringLiteral("job.ula"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The session converts the Sqlite table items into a table to be created in the Access
        // target, in append mode. %1 and %2 take the two database paths.
        out.write(QStringLiteral("[Load]\nConvertType=TableSetToTableSet\nSourceType=TableSet\nDestType=TableSet\n"
                                 "SelectedItems=items\nLoadType=Append\nTableMaps=-1;items;To Be Created\n"
                                 "[SourceDB]\nDBType=Sqlite\nDatabase=%1\n[TargetDB]\nDBType=Access\nDatabase=%2\n")
                      .arg(Source, Target)
                      .toUtf8());
        return file;
    }

    // Serves the request for File around a main window as the window start-up does, closing
    // whatever it shows, until the window would be left to the user.
    TSeen Open(const QString &File)
    {
        TSeen seen;
        TMainForm form;
        // The request uses the application's session object factory. Prepare runs before the form
        // is shown and Finish after it, which is the order this helper copies from the window
        // start-up.
        TOpenRequest request(File, app->SessionObjectFactory());
        request.Prepare();
        QTimer poll;
        // On each tick, every visible dialog is dismissed: the summary through its Cancel button,
        // the logon and launcher by reject, and message boxes by accept after their text is
        // recorded.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible())
                    continue;
                if (widget->inherits("TSummaryDlg")) {
                    seen.Summary = true;
                    seen.SummaryTitle = widget->windowTitle();
                    widget->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
                } else if (widget->inherits("TDBToDBLogonForm")) {
                    seen.Logon = true;
                    qobject_cast<QDialog *>(widget)->reject();
                } else if (widget->inherits("TStartTaskDlg")) {
                    seen.Launcher = true;
                    qobject_cast<QDialog *>(widget)->reject();
                } else if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                    seen.Messages << box->text();
                    box->accept();
                }
            }
        });
        poll.start(20);
        form.show();
        // Finish may open modal dialogs, and the timer dismisses them while each one runs its own
        // event loop.
        request.Finish(form);
        // Served once no dialog is left and something was shown or a moment has passed quietly.
        QElapsedTimer clock;
        clock.start();
        // Events are pumped for at most 3 s. The loop exits after 1 s once no modal widget is
        // active.
        while (clock.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (QApplication::activeModalWidget() == nullptr && clock.elapsed() > 1000)
                break;
        }
        poll.stop();
        return seen;
    }

    static bool Connected(TDBObjectFactory *Side) { return Side->GetLogon()->IsConnected(); }

    QTemporaryDir dir;
    TQuillmoor *app = nullptr;
};

TEST_F(OpenRequestTest, SessionLogsOnFromItsSectionsAndOpensAtTheSummaryWithoutTheLauncher)
{
    const QString session = SessionFile(SqliteFile(), AccessFile());
    const TSeen seen = Open(session);
    EXPECT_TRUE(seen.Summary) << "the session's wizard was not shown";
    EXPECT_FALSE(seen.Logon) << "the session's own logon was not used";
    EXPECT_FALSE(seen.Launcher);
    EXPECT_TRUE(seen.Messages.isEmpty()) << seen.Messages.join(u'\n').toStdString();
    // Both sides connect from the session's own sections, with no logon dialog shown.
    EXPECT_TRUE(Connected(SourceDBObjectFactory));
    EXPECT_TRUE(Connected(DestDBObjectFactory));
    EXPECT_TRUE(ShowLaunch) << "the user's launcher setting is back once the session is open";
}

TEST_F(OpenRequestTest, SessionWhoseDatabaseIsGoneAsksForTheLogonAndSaysWhyItDidNotOpen)
{
    const QString missing = dir.filePath(QStringLiteral("gone/shop.accdb"));
    // The target path is in a folder that does not exist, so the logon dialog appears instead of
    // the summary. Exactly one message then names the path and tells the user what to do.
    const TSeen seen = Open(SessionFile(SqliteFile(), missing));
    EXPECT_TRUE(seen.Logon);
    EXPECT_FALSE(seen.Summary);
    ASSERT_EQ(seen.Messages.size(), 1);
    EXPECT_TRUE(seen.Messages.first().contains(missing)) << seen.Messages.first().toStdString();
    EXPECT_TRUE(seen.Messages.first().contains(QStringLiteral("log on, then open it from the launcher")));
}

TEST_F(OpenRequestTest, AccessFileBecomesTheTarget)
{
    const QString target = AccessFile();
    // An Access file on its own connects as the target. The source is still asked for through the
    // logon and stays disconnected after that dialog is cancelled.
    const TSeen seen = Open(target);
    EXPECT_TRUE(seen.Logon) << "the source is still asked for";
    EXPECT_TRUE(seen.Messages.isEmpty()) << seen.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Connected(DestDBObjectFactory));
    EXPECT_FALSE(Connected(SourceDBObjectFactory));
}

TEST_F(OpenRequestTest, OtherOrMissingFilesAreReported)
{
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    // The empty text file exists but is neither a session nor a database. The .ula path does not
    // exist. Each case yields exactly one message that names the file and the reason.
    QFile(text).open(QIODevice::WriteOnly);
    const struct
    {
        QString File;
        const char *Reason;
    } rows[] = {
        {text, "neither a session file"},
        {dir.filePath(QStringLiteral("absent.ula")), "does not exist"},
    };
    for (const auto &row : rows) {
        const TSeen seen = Open(row.File);
        ASSERT_EQ(seen.Messages.size(), 1) << row.File.toStdString();
        EXPECT_TRUE(seen.Messages.first().contains(row.File));
        EXPECT_TRUE(seen.Messages.first().contains(QString::fromUtf8(row.Reason))) << seen.Messages.first().toStdString();
    }
}

} // namespace
