// Batch files that run a saved session with the logons stored in the session file.
#include "SessionTestEnv.h"

#include "app/UMyIniFile.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "session/ULogonBatchOptions.h"

#include <QFileInfo>

namespace {

class BatchOptionsTest : public SessionTestEnv
{
protected:
    // Each call writes a fresh session file run.uld and proposes run.log and run plus the batch
    // extension in the same folder.
    TLogonBatchOptions Options()
    {
        TLogonBatchOptions options;
        options.SourceLogonOption = source->GetLogon()->GetLogonOption();
        options.DestLogonOption = dest->GetLogon()->GetLogonOption();
        options.SessionFile = Path(QStringLiteral("run.uld"));
        WriteAll(options.SessionFile, "[Load]\r\nConvertType=TableToTable\r\n");
        options.LogFile = TBatchOptions::ChangeFileExt(options.SessionFile, QStringLiteral(".log"));
        options.BatchFile = TBatchOptions::ChangeFileExt(options.SessionFile, TBatchOptions::BatchFileExt());
        return options;
    }
};

} // namespace

TEST_F(BatchOptionsTest, MissingFileNamesAreReportedInOrder)
{
    struct Case
    {
        QString TLogonBatchOptions::*field;
        const char *message;
    };
    const Case cases[] = {
        {&TLogonBatchOptions::SessionFile, "Please enter sessoin file name."},
        {&TLogonBatchOptions::LogFile, "Please enter log file name."},
        {&TLogonBatchOptions::BatchFile, "Please enter batch file name."},
    };
    for (const Case &c : cases) {
        TLogonBatchOptions options = Options();
        // The member pointer clears one file name per case, so only that field is missing.
        options.*(c.field) = QString();
        EXPECT_FALSE(options.Validate());
        EXPECT_EQ(options.ErrorMessage, QLatin1String(c.message));
    }
    TLogonBatchOptions complete = Options();
    // With all three names present, validation passes.
    EXPECT_TRUE(complete.Validate());
}

TEST_F(BatchOptionsTest, ProposedNamesShareTheSessionFolder)
{
    // Only the last path part's extension changes, so the dot in the folder x.y stays. A name
    // without an extension gets the new one appended.
    EXPECT_EQ(TBatchOptions::ChangeFileExt(QStringLiteral("/data/x.y/a.uld"), QStringLiteral(".log")),
              QStringLiteral("/data/x.y/a.log"));
    EXPECT_EQ(TBatchOptions::ChangeFileExt(QStringLiteral("/data/x.y/a"), QStringLiteral(".bat")),
              QStringLiteral("/data/x.y/a.bat"));
}

TEST_F(BatchOptionsTest, BatchFileRunsOneCommandAndTheSessionCarriesTheLogons)
{
    TLogonBatchOptions options = Options();
    options.DestLogonOption->Password = QStringLiteral("s3cret");
    // An apostrophe and $( ) in the name test the shell quoting of the session path.
    options.SessionFile = Path(QStringLiteral("it's $(here).uld"));
    WriteAll(options.SessionFile, "[Load]\r\nConvertType=TableToTable\r\n");
    ASSERT_TRUE(options.Validate()) << options.ErrorMessage.toStdString();
    options.CreateBatchFile();

    const QString text = QString::fromLocal8Bit(ReadAll(options.BatchFile));
#ifndef Q_OS_WIN
    // A carriage return would reach the program as the last character of the log file name.
    const QString lineEnd = QStringLiteral("\n");
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    // A shell script starts with its interpreter line.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 2);
#else
    const QString lineEnd = QStringLiteral("\r\n");
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
#endif
    EXPECT_TRUE(text.endsWith(lineEnd));
    // The command is the last line.
    const QString command = text.chopped(lineEnd.size()).section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(command.startsWith(TBatchOptions::QuoteForShell(TBatchOptions::GetExePath())
                                   + QStringLiteral("  session=")));
    EXPECT_TRUE(command.endsWith(QStringLiteral(" logfile=") + TBatchOptions::QuoteForShell(options.LogFile)));
#ifndef Q_OS_WIN
    EXPECT_TRUE(QFileInfo(options.BatchFile).isExecutable());
    // The shell gives the program the file name exactly, expanding nothing in it.
    EXPECT_TRUE(command.contains(QStringLiteral("session='") + Path(QStringLiteral("it'\\''s $(here).uld")) + QLatin1Char('\'')));
#endif
    EXPECT_FALSE(command.contains(QStringLiteral("s3cret")));

    const TMyIniFile ini(options.SessionFile);
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), QString()), accessFile);
    EXPECT_NE(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString()),
              QStringLiteral("s3cret"));
    // The source logon is written into the session as well as the target logon.
    EXPECT_FALSE(ini.ReadString(QStringLiteral("SourceDB"), QStringLiteral("Database"), QString()).isEmpty());
    EXPECT_FALSE(options.GetDestOptionString().contains(QStringLiteral("s3cret")));
}
