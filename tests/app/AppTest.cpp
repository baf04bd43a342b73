#include "app/UDBToDB.h"
#include "app/UQuillmoor.h"
#include "log/UDebugHelper.h"
#include "log/ULog.h"
#include "session/UDBToDBSessionObjectFactory.h"
#include "session/UConvertSessionObjectFactory.h"
#include "util/Exception.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// An application object whose mode, start-up failure and error report the tests choose.
class TTestApp final : public TDBToDB
{
public:
    static TTestApp *Start() { return Create<TTestApp>(); }

    static inline bool CmdLineMode = true;
    static inline bool FailStartup = false;
    static inline std::function<bool()> CmdLineAction;
    static inline QStringList Reports;

    bool IsCmdLineMode() const override { return CmdLineMode; }
    bool RunCmdLine() override { return CmdLineAction ? CmdLineAction() : false; }

protected:
    std::unique_ptr<TConvertSessionObjectFactory> CreateSessionObjectFactory() override
    {
        if (FailStartup)
            throw Exception(QStringLiteral("factory failed"));
        return TDBToDB::CreateSessionObjectFactory();
    }
    void InitSourceDBType() override { SetSourceDBType(QStringLiteral("Mdb")); }
    void InitDestDBType() override { SetDestDBType(QStringLiteral("PG")); }
    void ShowExceptionReport(const QString &Text) override { Reports << Text; }

private:
    friend class TConvertApp;
    TTestApp() = default;
};

namespace {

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
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TTestApp::CmdLineMode = true;
        TTestApp::FailStartup = false;
        TTestApp::CmdLineAction = nullptr;
        TTestApp::Reports.clear();
        TDebugHelper::Clear();
    }
    void TearDown() override { TConvertApp::FreeInstance(); }

    static QString ErrorLogFile()
    {
        return GetAppDataFolder(TApp::AppNameOf(QCoreApplication::applicationFilePath()))
               + QStringLiteral("exception.log");
    }
};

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
    ASSERT_EQ(AppInstance, nullptr);
    EXPECT_EQ(MessageOf([] { TApp::GetInstance(); }), QStringLiteral("TApp not create."));
    EXPECT_EQ(MessageOf([] { TConvertApp::ConvertAppInstance(); }), QStringLiteral("TConvertApp not create."));
    EXPECT_EQ(MessageOf([] { TDBConvertApp::DBConvertAppInstance(); }), QStringLiteral("TDBConvertApp not create."));
    EXPECT_FALSE(TApp::IsGUIMode());
}

TEST_F(AppTest, StartUpPublishesTheSharedObjects)
{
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

    TConvertApp::FreeInstance();
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(CurrentSessionObjectFactory, nullptr);
    EXPECT_EQ(MessageOf([] { TApp::GetInstance(); }), QStringLiteral("TApp not create."));
}

TEST_F(AppTest, SecondApplicationObjectStopsSilently)
{
    TQuillmoor *first = TQuillmoor::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TTestApp::Start(), nullptr);
    EXPECT_EQ(AppInstance, first);
    EXPECT_TRUE(TTestApp::Reports.isEmpty());
}

TEST_F(AppTest, ShortKindNamesAreExpanded)
{
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->SourceDBType(), QStringLiteral("Access"));
    EXPECT_EQ(app->DestDBType(), QStringLiteral("Postgres"));
    EXPECT_EQ(MessageOf([] { TRttiUtil::CastTo<TQuillmoor>(AppInstance); }),
              QStringLiteral("Cast Error: TObject to TQuillmoor, Real type: TTestApp"));
}

TEST_F(AppTest, FailedStartUpIsReportedAndLeavesNothingBehind)
{
    TTestApp::FailStartup = true;
    EXPECT_EQ(TTestApp::Start(), nullptr);
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_EQ(CurrentSessionObjectFactory, nullptr);
    EXPECT_EQ(TTestApp::Reports, QStringList{QStringLiteral("factory failed")});
    EXPECT_TRUE(DebugLines().join(QLatin1Char('\n')).contains(QStringLiteral("[error]\tfactory failed")));
}

TEST_F(AppTest, CommandLineRunTracesEscapingErrorsAndFreesTheApplication)
{
    QFile::remove(ErrorLogFile());
    bool ran = false;
    TTestApp::CmdLineAction = [&ran]() -> bool {
        ran = true;
        EXPECT_FALSE(TApp::IsGUIMode());
        throw Exception(QStringLiteral("no session could run"));
    };
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    app->Run();

    EXPECT_TRUE(ran);
    EXPECT_EQ(AppInstance, nullptr);
    EXPECT_TRUE(TTestApp::Reports.isEmpty()) << "the command-line mode shows nothing";
    const QStringList lines = DebugLines();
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
    QTimer::singleShot(0, [&] {
        guiModeDuringRun = TApp::IsGUIMode();
        TLog::Global()->Error(QStringLiteral("error while the window is open"));
        app->HandleException(QStringLiteral("escaped from a handler"));
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("MainForm") && widget->isVisible()) {
                shownTitle = widget->windowTitle();
                widget->close();
            }
        }
    });
    app->Run();

    EXPECT_EQ(shownTitle, QStringLiteral("Quillmoor"));
    EXPECT_TRUE(guiModeDuringRun);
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
    EXPECT_FALSE(errorLog.contains(QStringLiteral("[debug]")));
    TLog::Global()->Error(QStringLiteral("after the window closed"));
    EXPECT_FALSE(ReadFile(ErrorLogFile()).contains(QStringLiteral("after the window closed")));
}

TEST_F(AppTest, ErrorsAreShownOnlyInWindowMode)
{
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    app->HandleException(QStringLiteral("quiet failure"));
    EXPECT_TRUE(TTestApp::Reports.isEmpty());
    EXPECT_TRUE(DebugLines().join(QLatin1Char('\n')).contains(QStringLiteral("[error]\tquiet failure")));
}

TEST_F(AppTest, EnvironmentInfoNamesSystemLanguageAndDecimalSeparator)
{
    TTestApp *app = TTestApp::Start();
    ASSERT_NE(app, nullptr);
    const QStringList lines = app->GetEnvironmentInfo().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System Language: ")));
    EXPECT_EQ(lines[2], QStringLiteral("System Decimal Separator: ") + QLocale::system().decimalPoint());
}

} // namespace
