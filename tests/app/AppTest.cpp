/*
 * Tests the application singleton's life cycle. TTestApp lets each test choose command-line or
 * window mode and the two database kinds, and it captures exception reports in static fields that
 * SetUp resets. Starting an application publishes the globals AppInstance,
 * CurrentSessionObjectFactory, SourceDBObjectFactory and DestDBObjectFactory, and FreeInstance
 * clears them again. TearDown frees the application before FinalizeUnits. Other tests cover failed
 * start-ups, the debug log, and the error log file in both modes.
 */
#include "app/UDBToDB.h"
#include "app/UQuillmoor.h"
#include "app/UStartup.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "log/UDebugHelper.h"
#include "log/ULog.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/UConvertSessionObjectFactory.h"
#include "util/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// An application object whose mode, database kinds and error report the tests choose.
class TTestApp final : public TDBToDB
{
public:
    // Create<TTestApp> yields nullptr when start-up fails or another application object already
    // exists. The tests below rely on both cases.
    static TTestApp *Start() { return Create<TTestApp>(); }

    // These fields are static because the virtual overrides read them during construction, so a
    // test must set them before Start. They outlive each test, which is why SetUp resets every
    // one.
    static inline bool CmdLineMode = true;
    static inline QString SourceKind;
    static inline QString DestKind;
    static inline std::function<bool()> CmdLineAction;
    static inline QStringList Reports;

    bool IsCmdLineMode() const override { return CmdLineMode; }
    // When no action is set, the command-line run reports failure by returning false.
    bool RunCmdLine() override { return CmdLineAction ? CmdLineAction() : false; }

protected:
    void InitSourceDBType() override { SetSourceDBType(SourceKind); }
    void InitDestDBType() override { SetDestDBType(DestKind); }
    // Reports are recorded here rather than shown. The tests expect a report only in window mode
    // or when start-up fails.
    void ShowExceptionReport(const QString &Text) override { Reports << Text; }

private:
    // The constructor is private, so instances come only through Start. The friendship gives
    // TConvertApp access to it.
    friend class TConvertApp;
    TTestApp() = default;
};

namespace {

// Returns the message of the Exception the action throws. If nothing is thrown it returns "<no
// error>", so an expected error that never happens fails the comparison with a readable value.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

QStringList DebugLines()
{
    QString text;
    TDebugHelper::GetLogText(text);
    // Log entries end in CRLF. SkipEmptyParts drops the empty piece after the final terminator, so
    // the list size equals the number of entries.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString ReadFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty string, so a contains check fails instead of
    // throwing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Units are initialized before any application object exists. The static test settings
        // return to defaults: command-line mode, Sqlite source, Access destination, no action and
        // no reports.
        TStartup::InitializeUnits();
        TTestApp::CmdLineMode = true;
        TTestApp::SourceKind = QStringLiteral("Sqlite");
        TTestApp::DestKind = QStringLiteral("Access");
        TTestApp::CmdLineAction = nullptr;
        TTestApp::Reports.clear();
        TDebugHelper::Clear();
    }
    void TearDown() override
    {
        // The application is freed while the units are still initialized, because its globals are
        // torn down before FinalizeUnits runs.
        TConvertApp::FreeInstance();
        TStartup::FinalizeUnits();
    }

    static QString ErrorLogFile()
    {
        // The error log is "exception.log" in the application data folder, which is named after
        // the executable's application name.
        return GetAppDataFolder(TApp::AppNameOf(QCoreApplication::applicationFilePath()))
               + QStringLiteral("exception.log");
    }
};

// AppNameOf removes only the first lower-case ".exe", wherever it occurs. "QUILLMOOR.EXE" stays
// whole, "copy.exe.exe" becomes "copy.exe", and "my.exetool" becomes "mytool".
TEST(AppName, IsTheFileNameWithoutItsFirstLowerCaseExe)
{
    const struct
    {
        const char *Path, *Name;
    } rows[] = {
        {"/opt/quillmoor/quillmoor", "quillmoor"},
        {"C:/Program Files/Quillmoor/Quillmoor.exe", "Quillmoor"},
        {"C:/Quillmoor/QUILLMOOR.EXE", "QUILLMOOR.EXE"},
        {"/tmp/copy.exe.exe", "copy.exe"},
        {"/tmp/my.exetool", "mytool"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(TApp::AppNameOf(QString::fromUtf8(row.Path)), QString::fromUtf8(row.Name)) << row.Path;
}

TEST_F(AppTest, AccessorsRaiseWithoutAnApplicationObject)
{
    // Before any application object exists, each accessor throws a "<class> not create." message
    // and GUI mode is off.
    ASSERT_EQ(AppInstance, nullptr);
    EXPECT_EQ(MessageOf([] { TApp::GetInstance(); }), QStringLiteral("TApp not create."));
    EXPECT_EQ(MessageOf([] { TConvertApp::ConvertAppInstance(); }), QStringLiteral("TConvertApp not create."));
    EXPECT_EQ(MessageOf([] { TDBConvertApp::DBConvertAppInstance(); }), QStringLiteral("TDBConvertApp not create."));
    EXPECT_FALSE(TApp::IsGUIMode());
}

TEST_F(AppTest, StartUpPublishesTheSharedObjects)
{
    // The first GetInstance call creates the object with the kinds set in SetUp, and later calls
    // return the same pointer.
    TQuillmoor *app = TQuillmoor::GetInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(AppInstance, app);
    EXPECT_EQ(TQuillmoor::GetInstance(), app) << "the singleton is created once";
    EXPECT_EQ(TApp::GetInstance(), app);
    EXPECT_EQ(TConvertApp::ConvertAppInstance(), app);
    EXPECT_EQ(TDBConvertApp::DBConvertAppInstance(), app);
    EXPECT_EQ(app->SourceDBType(), QStringLiteral("Sqlite"));
    EXPECT_EQ(app->DestDBType(), QStringLiteral("Access"));
    ASSERT_NE(CurrentSessionObjectFactory, nullptr);
    EXPECT_EQ(CurrentSessionObjectFactory, app->SessionObjectFactory());
    EXPECT_NE(dynamic_cast<TDBToDBSessionObjectFactory *>(CurrentSessionObjectFactory), nullptr);
    EXPECT_TRUE(DateTimeAsStandardText);
    EXPECT_FALSE(TApp::IsGUIMode());
    ASSERT_NE(SourceDBObjectFactory, nullptr);
    ASSERT_NE(DestDBObjectFactory, nullptr);
    // Each side gets its own factory and connection. The Sqlite side's connection reports the
    // provider name "SQLite".
    EXPECT_NE(SourceDBObjectFactory, DestDBObjectFactory) << "each side has its own connection";
    EXPECT_EQ(SourceDBObjectFactory->GetDBTypeName(), QStringLiteral("Sqlite"));
    EXPECT_EQ(DestDBObjectFactory->GetDBTypeName(), QStringLiteral("Access"));
    EXPECT_EQ(SourceDBObjectFactory->GetConnection()->providerName(), QStringLiteral("SQLite"));
    ASSERT_NE(app->SessionManager(), nullptr);
    ASSERT_NE(app->LogonBatchFileCreator(), nullptr);
    // The batch-file creator shares the logon options of both sides' logons.
    EXPECT_EQ(app->LogonBatchFileCreator()->SourceLogonOption, SourceDBObjectFactory->GetLogon()->GetLogonOption());
    EXPECT_EQ(app->LogonBatchFileCreator()->DestLogonOption, DestDBObjectFactory->GetLogon()->GetLogonOption());

    // After FreeInstance, every published global is null and the accessors throw again.
    TConvertApp::FreeInstance();
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(CurrentSessionObjectFactory, nullptr);
    EXPECT_EQ(SourceDBObjectFactory, nullptr);
    EXPECT_EQ(DestDBObjectFactory, nullptr);
    EXPECT_EQ(MessageOf([] { TApp::GetInstance(); }), QStringLiteral("TApp not create."));
}

TEST_F(AppTest, SecondApplicationObjectStopsSilently)
{
    TQuillmoor *first = TQuillmoor::GetInstance();
    ASSERT_NE(first, nullptr);
    // A second start returns nullptr, leaves the first object in place, and files no report.
    EXPECT_EQ(TTestApp::Start(), nullptr);
    EXPECT_EQ(AppInstance, first);
    EXPECT_TRUE(TTestApp::Reports.isEmpty());
}

TEST_F(AppTest, ShortKindNamesAreExpandedAndEmptyKindsHaveNoSide)
{
    // The short kind "Mdb" is expanded to "Access". An empty destination kind creates no
    // destination factory, and its information text is empty.
    TTestApp::SourceKind = QStringLiteral("Mdb");
    TTestApp::DestKind = QString();
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->SourceDBType(), QStringLiteral("Access"));
    ASSERT_NE(SourceDBObjectFactory, nullptr);
    EXPECT_EQ(SourceDBObjectFactory->GetDBTypeName(), QStringLiteral("Access"));
    EXPECT_EQ(DestDBObjectFactory, nullptr);
    EXPECT_TRUE(app->GetDestDBInfo().isEmpty());
    // The cast error names the static type, the target type and the real type.
    EXPECT_EQ(MessageOf([] { TRttiUtil::CastTo<TQuillmoor>(AppInstance); }),
              QStringLiteral("Cast Error: TObject to TQuillmoor, Real type: TTestApp"));
}

TEST_F(AppTest, FailedStartUpIsReportedAndLeavesNothingBehind)
{
    // "PG" names PostgreSQL, a kind whose classes this program does not register.
    TTestApp::DestKind = QStringLiteral("PG");
    // A failed start-up leaves no application and no globals behind. It files exactly one report,
    // and the same text appears as an "[error]" line in the debug log.
    EXPECT_EQ(TTestApp::Start(), nullptr);
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(CurrentSessionObjectFactory, nullptr);
    EXPECT_EQ(SourceDBObjectFactory, nullptr);
    ASSERT_EQ(TTestApp::Reports.size(), 1);
    EXPECT_TRUE(TTestApp::Reports[0].startsWith(QStringLiteral("Can not find class type: UPostgres")))
        << TTestApp::Reports[0].toStdString();
    EXPECT_TRUE(DebugLines().join(QLatin1Char('\n')).contains(QStringLiteral("[error]\t") + TTestApp::Reports[0]));
}

TEST_F(AppTest, DatabaseInformationOfAConnectedSide)
{
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    // A side's information stays empty until its connection is open.
    EXPECT_TRUE(app->GetSourceDBInfo().isEmpty()) << "not connected yet";
    QTemporaryDir dir;
    dbc::Connection *connection = SourceDBObjectFactory->GetConnection();
    // An empty file is an empty SQLite database.
    QFile database(dir.filePath(QStringLiteral("source.db")));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();
    connection->setDatabase(database.fileName());
    connection->connect();
    const QString version = connection->serverVersion();
    // The format is "DB Type: <kind>" and "Version: <server version>" joined by CRLF. The
    // environment info ends with the source version and has no destination line, because that side
    // is not connected.
    EXPECT_EQ(app->GetSourceDBInfo(), QStringLiteral("DB Type: Sqlite\r\nVersion: ") + version);
    EXPECT_TRUE(app->GetEnvironmentInfo().endsWith(QStringLiteral("\r\nSource DB Version: ") + version));
    EXPECT_FALSE(app->GetEnvironmentInfo().contains(QStringLiteral("Dest DB Version")));
    connection->disconnect();
}

TEST_F(AppTest, CommandLineRunTracesEscapingErrorsAndFreesTheApplication)
{
    // The log file is removed first, so its absence at the end shows that this run wrote none.
    QFile::remove(ErrorLogFile());
    bool ran = false;
    TTestApp::CmdLineAction = [&ran]() -> bool {
        ran = true;
        EXPECT_FALSE(TApp::IsGUIMode());
        throw Exception(QStringLiteral("no session could run"));
    };
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    // Run returns 1 when the command-line action throws, and it frees the application before
    // returning.
    EXPECT_EQ(app->Run(), 1) << "a batch file learns that the run failed";

    EXPECT_TRUE(ran);
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_TRUE(TTestApp::Reports.isEmpty()) << "the command-line mode shows nothing";
    const QStringList lines = DebugLines();
    // Exactly two debug lines are expected: the start line with the application name, then the
    // escaped error at debug level. The error is logged, not reported.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\t[debug]\tStart ")
                                  + TApp::AppNameOf(QCoreApplication::applicationFilePath())));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t[debug]\tno session could run")));
    EXPECT_FALSE(QFile::exists(ErrorLogFile())) << "no error log file in command-line mode";
}

TEST_F(AppTest, WindowRunShowsTheMainWindowAndLogsErrorsToTheErrorLog)
{
    QFile::remove(ErrorLogFile());
    TTestApp::CmdLineMode = false;
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);

    QString shownTitle;
    bool guiModeDuringRun = false;
    // Polled until the main window is on screen: it asks for a logon at once, which is cancelled.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *mainForm = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("TMainForm") && widget->isVisible())
                mainForm = widget;
        if (mainForm == nullptr)
            return;
        poll.stop();
        guiModeDuringRun = TApp::IsGUIMode();
        // Both a global log error and an exception handled while the window is open must reach the
        // error log. In window mode, HandleException also files a report.
        TLog::Global()->Error(QStringLiteral("error while the window is open"));
        app->HandleException(QStringLiteral("escaped from a handler"));
        // Open dialogs such as the logon are rejected before the main form closes, so Run can
        // return.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog != nullptr && dialog->isVisible())
                dialog->reject();
        shownTitle = mainForm->windowTitle();
        mainForm->close();
    });
    poll.start(20);
    app->Run();

    EXPECT_EQ(shownTitle, QStringLiteral("Quillmoor"));
    EXPECT_TRUE(guiModeDuringRun);
    // GUI mode is on only while Run has the window open.
    EXPECT_FALSE(TApp::IsGUIMode());
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(TTestApp::Reports, QStringList{QStringLiteral("escaped from a handler")});

    const QStringList lines = DebugLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("\t[debug]\tStart ")
                                       + TApp::AppNameOf(QCoreApplication::applicationFilePath())))
        << lines.first().toStdString();

    const QString errorLog = ReadFile(ErrorLogFile());
    EXPECT_TRUE(errorLog.contains(QStringLiteral("[error]\terror while the window is open"))) << errorLog.toStdString();
    EXPECT_TRUE(errorLog.contains(QStringLiteral("[error]\tescaped from a handler")));
    // The error log receives only error-level lines, and only while the window is open. The error
    // logged afterwards never reaches the file.
    EXPECT_FALSE(errorLog.contains(QStringLiteral("[debug]")));
    TLog::Global()->Error(QStringLiteral("after the window closed"));
    EXPECT_FALSE(ReadFile(ErrorLogFile()).contains(QStringLiteral("after the window closed")));
}

TEST_F(AppTest, ErrorsAreShownOnlyInWindowMode)
{
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    // In command-line mode, HandleException files no report but still logs the message at error
    // level.
    app->HandleException(QStringLiteral("quiet failure"));
    EXPECT_TRUE(TTestApp::Reports.isEmpty());
    EXPECT_TRUE(DebugLines().join(QLatin1Char('\n')).contains(QStringLiteral("[error]\tquiet failure")));
}

TEST_F(AppTest, EnvironmentInfoNamesSystemLanguageAndDecimalSeparator)
{
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    // With neither side connected there are three CRLF-separated lines: a non-empty first line,
    // the system language, and the system decimal separator.
    const QStringList lines = app->GetEnvironmentInfo().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << "no side is connected";
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System Language: ")));
    EXPECT_EQ(lines[2], QStringLiteral("System Decimal Separator: ") + QLocale::system().decimalPoint());
}

} // namespace
