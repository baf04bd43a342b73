// The "Create Batch File" dialog's state and buttons, with the window's reactions recorded.
#include "SessionTestEnv.h"

#include "app/UMyIniFile.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "session/ULogonBatchFileCreator.h"

#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace {

// A minimal session file with CRLF line ends. The refused cases compare the file byte for byte
// against this.
const QByteArray kSession = "[Load]\r\nConvertType=TableToTable\r\n";

class BatchFileCreatorTest : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        SessionTestEnv::SetUp();
        // Both logon options come from SessionTestEnv's source and target databases. The target is
        // given a password that later checks look for in the written files.
        creator.SourceLogonOption = source->GetLogon()->GetLogonOption();
        creator.DestLogonOption = dest->GetLogon()->GetLogonOption();
        creator.DestLogonOption->Password = QStringLiteral("s3cret");
        // With no dialog behaviour set, showing the dialog acts as a cancel and returns false.
        creator.UI.ShowDialog = [this](TLogonBatchFileCreateModel &model) { return dialog ? dialog(model) : false; };
        // Every UI reaction is recorded in order in shown, so tests can check both which reactions
        // happened and their sequence.
        creator.UI.ShowMessage = [this](const QString &text) { shown << QStringLiteral("message: ") + text; };
        creator.UI.OpenInEditor = [this](const QString &file) { shown << QStringLiteral("editor: ") + file; };
        creator.UI.ScheduleTask = [this](const QString &file) { shown << QStringLiteral("tasks: ") + file; };
        sessionFile = Path(QStringLiteral("a.uld"));
        WriteAll(sessionFile, kSession);
    }

    // Shows the dialog for the session file and presses Button after Edit changed the edits.
    bool Press(const std::function<bool(TLogonBatchFileCreateModel &)> &Button,
               const std::function<void(TLogonBatchFileCreateModel &)> &Edit = {})
    {
        // Edit runs before Button, so the button sees the edited model. The lambda refers to
        // Press's parameters and is only valid during the ExecuteFor call below.
        dialog = [&](TLogonBatchFileCreateModel &model) {
            if (Edit)
                Edit(model);
            return Button(model);
        };
        return creator.ExecuteFor(sessionFile);
    }

    TLogonBatchFileCreator creator;
    std::function<bool(TLogonBatchFileCreateModel &)> dialog;
    QStringList shown;
    QString sessionFile;
};

const auto kOk = [](TLogonBatchFileCreateModel &m) { return m.Ok(); };
const auto kSchedule = [](TLogonBatchFileCreateModel &m) { return m.ScheduleTask(); };

} // namespace

TEST_F(BatchFileCreatorTest, DialogProposesFilesBesideTheSessionAndShowsMaskedLogons)
{
    dialog = [this](TLogonBatchFileCreateModel &model) {
        EXPECT_EQ(model.SessionFile, sessionFile);
        // The log and batch file names are proposed beside the session file, sharing its base name
        // a.
        EXPECT_EQ(model.LogFile, Path(QStringLiteral("a.log")));
        EXPECT_EQ(model.BatchFile, Path(QStringLiteral("a") + TBatchOptions::BatchFileExt()));
        EXPECT_EQ(model.GetSourceDBTypeText(), QStringLiteral("Sqlite (Source DB)"));
        EXPECT_EQ(model.GetDestDBTypeText(), QStringLiteral("Access (Target DB)"));
        // The target password appears only as six asterisks in the option string shown in the
        // dialog.
        EXPECT_EQ(model.GetDestOptionString(),
                  QStringLiteral(" access_username=\"\" access_password=\"******\" access_database=\"") + accessFile
                      + QStringLiteral("\" access_unicode=\"") + creator.DestLogonOption->UseUnicode + QLatin1Char('"'));
        EXPECT_EQ(model.GetOptions().OptionName, QStringLiteral("session"));
        return true;
    };
    EXPECT_TRUE(creator.ExecuteFor(sessionFile));
    // An OptionName set on the creator reaches the dialog's options. Here the dialog returns true
    // only if it sees "run".
    creator.OptionName = QStringLiteral("run");
    dialog = [](TLogonBatchFileCreateModel &model) { return model.GetOptions().OptionName == QStringLiteral("run"); };
    EXPECT_TRUE(creator.ExecuteFor(sessionFile));

    // From the menu nothing is proposed; a creator without logons shows empty panels.
    TBatchFileCreator plain;
    plain.UI.ShowDialog = [](TLogonBatchFileCreateModel &model) {
        EXPECT_TRUE(model.SessionFile.isEmpty() && model.LogFile.isEmpty() && model.BatchFile.isEmpty());
        EXPECT_TRUE(model.GetSourceDBTypeText().isEmpty() && model.GetDestDBTypeText().isEmpty());
        EXPECT_TRUE(model.GetSourceOptionString().isEmpty());
        return false;
    };
    EXPECT_FALSE(plain.Execute());
}

TEST_F(BatchFileCreatorTest, OkWritesTheLogonsIntoTheSessionAndOneCommandLine)
{
    ASSERT_TRUE(Press(kOk));
    const QString batch = Path(QStringLiteral("a") + TBatchOptions::BatchFileExt());
    // OK first reports the created file and then opens it in the editor.
    EXPECT_EQ(shown, QStringList({QStringLiteral("message: File ") + batch + QStringLiteral(" Created."),
                                  QStringLiteral("editor: ") + batch}));
#ifndef Q_OS_WIN
    // On Unix every path is single-quoted and the line ends in LF after the interpreter line. On
    // Windows paths are double-quoted and the line ends in CRLF. In both, two spaces separate the
    // program from session=.
    const QString expected = QStringLiteral("#!/bin/sh\n'") + TBatchOptions::GetExePath() + QStringLiteral("'  session='")
                             + sessionFile + QStringLiteral("' logfile='") + Path(QStringLiteral("a.log"))
                             + QStringLiteral("'\n");
#else
    const QString expected = QLatin1Char('"') + TBatchOptions::GetExePath() + QStringLiteral("\"  session=\"")
                             + sessionFile + QStringLiteral("\" logfile=\"") + Path(QStringLiteral("a.log"))
                             + QStringLiteral("\"\r\n");
#endif
    EXPECT_EQ(ReadAll(batch), expected.toLocal8Bit());

    // OK adds the TargetDB section to the session while keeping the Load section already there.
    const TMyIniFile ini(sessionFile);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("ConvertType"), QString()), QStringLiteral("TableToTable"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), QString()), accessFile);
    // A non-empty password is stored, yet the plain text appears in neither the session nor the
    // batch file.
    const QString stored = ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(ReadAll(sessionFile).contains("s3cret"));
    EXPECT_FALSE(ReadAll(batch).contains("s3cret"));
}

TEST_F(BatchFileCreatorTest, ScheduleTaskHandsTheWrittenBatchFileToTheTaskList)
{
    ASSERT_TRUE(Press(kSchedule));
    const QString batch = Path(QStringLiteral("a") + TBatchOptions::BatchFileExt());
    // Scheduling writes the batch file but shows no message and opens no editor; the file only
    // goes to the task list.
    EXPECT_EQ(shown, QStringList({QStringLiteral("tasks: ") + batch}));
    EXPECT_TRUE(QFileInfo(batch).isFile());
}

TEST_F(BatchFileCreatorTest, RefusedEditsWriteNothing)
{
    // An SQLite logon option with no database file set, used to make validation fail.
    TSqliteDBLogonOption noDatabase;
    const QString other = Path(QStringLiteral("notes.txt"));
    WriteAll(other, "keep me\n");
    const struct
    {
        const char *label;
        std::function<void(TLogonBatchFileCreateModel &)> edit;
        QString message;
    } cases[] = {
        {"no log file", [](TLogonBatchFileCreateModel &m) { m.LogFile.clear(); },
         QStringLiteral("Please enter log file name.")},
        {"logon without database", [&noDatabase](TLogonBatchFileCreateModel &m) { m.GetOptions().SourceLogonOption = &noDatabase; },
         QStringLiteral("Please choose Sqlite file.")},
        {"missing session file", [this](TLogonBatchFileCreateModel &m) { m.SessionFile = Path(QStringLiteral("b.uld")); },
         QStringLiteral("Session file \"") + Path(QStringLiteral("b.uld")) + QStringLiteral("\" does not exist.")},
        {"not a session file", [other](TLogonBatchFileCreateModel &m) { m.SessionFile = other; },
         QLatin1Char('"') + other + QStringLiteral("\" is not a session file.")},
        {"batch file is the session file", [](TLogonBatchFileCreateModel &m) { m.BatchFile = m.SessionFile; },
         QStringLiteral("Session, log and batch file must be three different files.")},
        {"log file is the batch file", [](TLogonBatchFileCreateModel &m) { m.LogFile = m.BatchFile; },
         QStringLiteral("Session, log and batch file must be three different files.")},
    };
    using Button = std::function<bool(TLogonBatchFileCreateModel &)>;
    // Each refused edit is tried with both buttons. Every time, exactly one message is shown, the
    // session and the unrelated file keep their bytes, and no batch file is written.
    for (const Button &button : {Button(kOk), Button(kSchedule)}) {
        for (const auto &c : cases) {
            shown.clear();
            EXPECT_FALSE(Press(button, c.edit)) << c.label;
            EXPECT_EQ(shown, QStringList({QStringLiteral("message: ") + c.message})) << c.label;
            EXPECT_EQ(ReadAll(sessionFile), kSession) << c.label;
            EXPECT_EQ(ReadAll(other), QByteArray("keep me\n")) << c.label;
            EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("a") + TBatchOptions::BatchFileExt()))) << c.label;
        }
    }
}

#ifndef Q_OS_WIN
TEST_F(BatchFileCreatorTest, ShellGivesTheProgramExactlyTheTwoArguments)
{
    // Every character the shell could take for its own in the session file's name.
    sessionFile = Path(QStringLiteral("it's \"$(x)\" `y` & a\\b.uld"));
    WriteAll(sessionFile, kSession);
    ASSERT_TRUE(Press(kOk));
    const QString batch = TBatchOptions::ChangeFileExt(sessionFile, TBatchOptions::BatchFileExt());
    const QString log = TBatchOptions::ChangeFileExt(sessionFile, QStringLiteral(".log"));

    // The same script with a program that prints its arguments in place of this one.
    const QString printer = Path(QStringLiteral("print-args"));
    WriteAll(printer, "#!/bin/sh\nfor a; do printf '%s|' \"$a\"; done\n");
    QFile::setPermissions(printer, QFile::permissions(printer) | QFileDevice::ExeOwner);
    QString script = QString::fromLocal8Bit(ReadAll(batch));
    // Only the quoted program path is swapped, so the rest of the command line is exactly what the
    // batch file would run.
    script.replace(TBatchOptions::QuoteForShell(TBatchOptions::GetExePath()), TBatchOptions::QuoteForShell(printer));
    WriteAll(Path(QStringLiteral("run.sh")), script.toLocal8Bit());

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {Path(QStringLiteral("run.sh"))});
    ASSERT_TRUE(shell.waitForFinished());
    // The printer ends each argument with |. Getting exactly two arguments with the names intact
    // shows the shell neither split nor expanded anything.
    EXPECT_EQ(QString::fromLocal8Bit(shell.readAllStandardOutput()),
              QStringLiteral("session=") + sessionFile + QStringLiteral("|logfile=") + log + QLatin1Char('|'));
}
#endif
