// The "Create Batch File" dialog end to end: the file it writes, run from /bin/sh, performs the
// saved session; "Create && Schedule Task" opens the new-task wizard with the file preset.
#include "TaskTestSupport.h"

#include "db/access/UAccessDBLogonOption.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/ULogonBatchFileCreator.h"
#include "ui/tasks/ULogonBatchFileCreateDlg.h"
#include "ui/tasks/UTaskWizard.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// A file that cannot be opened reads as an empty array, so a missing batch, log or session file
// fails the content checks that follow.
QByteArray ReadAll(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs Program with Arguments in a private home; its exit code and output.
QPair<int, QString> RunIn(const QString &Home, const QString &Program, const QStringList &Arguments)
{
    // HOME and the three XDG folders point into Home, so a child that follows these variables
    // keeps its files in the test's temporary folder. DISPLAY and WAYLAND_DISPLAY are removed so
    // the child has no display to use. If the five-minute wait runs out, the EXPECT fails but the
    // exit code and whatever output exists are still returned.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), Home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), Home + QStringLiteral("/Documents"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Program, Arguments);
    EXPECT_TRUE(process.waitForFinished(300000));
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

class BatchFileDialogTest : public ::testing::Test
{
protected:
    // SetUp runs in this order: the session factory, then a SQLite source with three fruit rows,
    // then an empty Access target made by the accessdb tool, then a session file without logons.
    // Last, it binds the creator's UI to a scheduler on the fake crontab.
    void SetUp() override
    {
        // The dialog checks that the session file is one, through the program's session kinds.
        sessionFactory = std::make_unique<TDBToDBSessionObjectFactory>();
        // The global points at the fixture's own factory. TearDown sets it back to null before
        // sessionFactory is destroyed, so the global never outlives the object.
        CurrentSessionObjectFactory = sessionFactory.get();
        source = Work.filePath(QStringLiteral("fruit.db"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "create table fruit (id integer primary key, name text);"
                               "insert into fruit values (1, 'apple'), (2, 'pear'), (3, 'quince');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        target = Work.filePath(QStringLiteral("target.mdb"));
        // Exit code 0 from "accessdb create" is the only check that the target file was made.
        ASSERT_EQ(RunIn(Work.path(), QStringLiteral(QM_BINARY_DIR "/accessdb/accessdb"),
                        {QStringLiteral("create"), target}).first, 0);
        // A saved session without logons: the dialog writes them.
        session = Work.filePath(QStringLiteral("copy fruit.ula"));
        QFile file(session);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines end in CRLF. TableMaps names fruit with the marker "To Be Created", and the later
        // export reads fruit back from the target.
        file.write("[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\nDestType=TableSet\r\n"
                   "SelectedItems=fruit\r\nLoadType=Append\r\nTableMaps=-1;fruit;To Be Created\r\n");
        file.close();
        sourceLogon.Database = source;
        targetLogon.Database = target;
        // The creator holds pointers to the two logon members, so those fields must outlive every
        // ExecuteFor call on it.
        creator.SourceLogonOption = &sourceLogon;
        creator.DestLogonOption = &targetLogon;
        // The lambda builds a new scheduler from the fixture's Crontab each time it is called, so
        // a task saved from the dialog lands in the crontab the test reads later.
        BindBatchFileCreateUI(creator, nullptr, [this] { return Crontab.MakeScheduler(); });
    }

    void TearDown() override { CurrentSessionObjectFactory = nullptr; }

    std::unique_ptr<TDBToDBSessionObjectFactory> sessionFactory;
    QTemporaryDir Work;
    TFakeCrontab Crontab;
    QString source, target, session;
    TSqliteDBLogonOption sourceLogon;
    TAccessDBLogonOption targetLogon;
    TLogonBatchFileCreator creator;
};

// If the widget is not a message box, this records a failure and returns null.
QMessageBox *AsBox(QWidget *Widget)
{
    auto *box = qobject_cast<QMessageBox *>(Widget);
    EXPECT_NE(box, nullptr);
    return box;
}

TEST_F(BatchFileDialogTest, WritesABatchFileThatRunsTheSessionFromAShell)
{
    const QString batch = Work.filePath(QStringLiteral("copy fruit.sh"));
    QStringList messages;
    QString sourceType, logProposed;
    // The handler runs when the dialog opens inside ExecuteFor below, so every check on the
    // dialog's fields happens before ExecuteFor returns.
    WhenModal([&](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create Batch File"));
        sourceType = dialog->findChild<QLabel *>(QStringLiteral("lblSourceDBType"))->text();
        auto *log = dialog->findChild<QLineEdit *>(QStringLiteral("edtLogFile"));
        logProposed = log->text();
        // The proposed batch path is the session file's name with .sh in place of .ula, in the
        // same folder.
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("edtBatchFile"))->text(), batch);
        // Without a log file nothing is written and the dialog stays.
        log->clear();
        // A nested handler, installed before each OK click, answers the message box that the click
        // raises and collects its text.
        WhenModal([&](QWidget *box) { messages << AsBox(box)->text(); AsBox(box)->accept(); }, dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(batch));
        EXPECT_TRUE(dialog->isVisible());
        log->setText(logProposed);
        WhenModal([&](QWidget *box) { messages << AsBox(box)->text(); AsBox(box)->accept(); }, dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        // If the second OK already closed the dialog, nothing more is done. Otherwise reject ends
        // it so ExecuteFor can return.
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_TRUE(creator.ExecuteFor(session));
    EXPECT_TRUE(sourceType.endsWith(QStringLiteral(" (Source DB)"))) << sourceType.toStdString();
    EXPECT_EQ(logProposed, Work.filePath(QStringLiteral("copy fruit.log")));
    // The order is the point: the empty-log warning from the first click, then the creation notice
    // from the second.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Please enter log file name."),
                                     QStringLiteral("File ") + batch + QStringLiteral(" Created.")}))
        << messages.join(QLatin1Char('\n')).toStdString();

    // One command line after the interpreter line, naming the running program. The test program
    // is not the converter, so the run below puts the converter's path in its place.
    const QString text = QString::fromLocal8Bit(ReadAll(batch));
    // This is the test binary, which the dialog writes into the batch file as the program to run.
    const QString exe = QCoreApplication::applicationFilePath();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QString command = lines.last();
    // The path may be wrapped in double or single quotes, and exactly two spaces come before
    // session=.
    ASSERT_TRUE(command.startsWith(QLatin1Char('"') + exe + QStringLiteral("\"  session="))
                || command.startsWith(QLatin1Char('\'') + exe + QStringLiteral("'  session=")))
        << command.toStdString();
    QString runnable = text;
    // replace swaps each occurrence of the test binary's path for the built converter and leaves
    // the rest of the script as written.
    runnable.replace(exe, QStringLiteral(QM_BINARY_DIR "/src/quillmoor"));
    const QString run = Work.filePath(QStringLiteral("run.sh"));
    QFile out(run);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(runnable.toLocal8Bit());
    out.close();

    // /bin/sh runs the edited copy with the same private home, so the converter has no display and
    // uses the temporary folder.
    const auto [code, output] = RunIn(Work.path(), QStringLiteral("/bin/sh"), {run});
    EXPECT_EQ(code, 0) << output.toStdString();
    const QString log = QString::fromUtf8(ReadAll(logProposed));
    // The three fruit rows give "Total Convert Records: 3" in the log at the path the dialog
    // proposed.
    EXPECT_TRUE(log.contains(QStringLiteral("Total Convert Records: 3"))) << log.toStdString();
    // Exporting fruit from the target shows that the rows reached the Access file and not just the
    // log.
    const auto [exportCode, rows] = RunIn(Work.path(), QStringLiteral(QM_BINARY_DIR "/accessdb/accessdb"),
                                          {QStringLiteral("export"), target, QStringLiteral("fruit")});
    EXPECT_EQ(exportCode, 0) << rows.toStdString();
    for (const char *name : {"apple", "pear", "quince"})
        EXPECT_TRUE(rows.contains(QString::fromLatin1(name))) << rows.toStdString();
    // The logons went into the session file, not into the batch file.
    const QString saved = QString::fromUtf8(ReadAll(session));
    EXPECT_TRUE(saved.contains(QStringLiteral("[SourceDB]")) && saved.contains(QStringLiteral("[TargetDB]")));
    // The source database's path appears nowhere in the batch text.
    EXPECT_FALSE(text.contains(source));
}

TEST_F(BatchFileDialogTest, CreateAndScheduleOpensTheWizardWithTheBatchFilePreset)
{
    const QString batch = Work.filePath(QStringLiteral("copy fruit.sh"));
    QString application;
    WhenModal([&](QWidget *dialog) {
        // The button text doubles the ampersand, so "Create & Schedule Task" is what shows, with
        // no mnemonic.
        auto *schedule = dialog->findChild<QPushButton *>(QStringLiteral("btnScheduleTask"));
        EXPECT_EQ(schedule->text(), QStringLiteral("Create && Schedule Task"));
        WhenModal([&](QWidget *modal) {
            auto *wizard = qobject_cast<TNewTaskWizard *>(modal);
            ASSERT_NE(wizard, nullptr);
            application = wizard->findChild<QLineEdit *>(QStringLiteral("edtApplicationName"))->text();
            // The first Next leaves the page that holds the preset application and goes to the
            // name page.
            QTest::mouseClick(wizard->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
            wizard->findChild<QLineEdit *>(QStringLiteral("edtTaskName"))->setText(QStringLiteral("Fruit"));
            // The four clicks go from the name page through the trigger, account and finish pages,
            // and the last one presses Finish on the default kind.
            for (int i = 0; i < 4; ++i)
                QTest::mouseClick(wizard->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
            // Then the task list, which the test closes.
            WhenModal([](QWidget *list) { static_cast<QDialog *>(list)->reject(); }, dialog);
        }, dialog);
        QTest::mouseClick(schedule, Qt::LeftButton);
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_TRUE(creator.ExecuteFor(session));
    // The wizard was preset with the batch path, and the saved task keeps that path with empty
    // Parameters.
    EXPECT_EQ(application, batch);
    auto task = Crontab.MakeScheduler()->Find(QStringLiteral("Fruit"));
    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->Application, batch);
    EXPECT_EQ(task->Parameters, QString());
}

} // namespace
