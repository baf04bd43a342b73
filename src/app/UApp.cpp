/*
 * Runs the program either unattended from its arguments or as a window application, and routes
 * errors to a log and to the user. CreateQtApplication builds a plain QCoreApplication when there
 * are arguments that are not a window request, and otherwise a TGuardedApplication whose exception
 * handler the constructor sends to HandleException. Run makes the same choice again from
 * QCoreApplication::arguments: the command-line branch turns RunCmdLine's result or an escaped
 * exception into an exit code, while the window branch sets FGUIMode, starts error logging and
 * exception statistics, runs RunGUI, and stops logging through a scope guard. AppInstance is
 * cleared by the destructor only while it points at this object.
 */
#include "app/UApp.h"

#include "app/UCmdLineProcessor.h"
#include "app/UGuardedApplication.h"
#include "engine/UOutputer.h"
#include "log/UExceptionStat.h"
#include "log/UFileLogAppender.h"
#include "log/ULog.h"
#include "util/Exception.h"

#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSysInfo>

// GetInstance throws while this is null, and IsGUIMode then reports false.
TApp *AppInstance = nullptr;

namespace {

const QString kErrorLogFile = QStringLiteral("exception.log");

// Stops the window mode's logging however the main window's run ends, also by an error.
class TLoggingScope
{
public:
    // The destructor runs Stop during stack unwinding too, so an exception leaving RunGUI still
    // stops logging.
    explicit TLoggingScope(std::function<void()> Stop) : FStop(std::move(Stop)) {}
    ~TLoggingScope() { FStop(); }
    TLoggingScope(const TLoggingScope &) = delete;
    TLoggingScope &operator=(const TLoggingScope &) = delete;

private:
    std::function<void()> FStop;
};

} // namespace

TApp::TApp()
    : FAppName(AppNameOf(QCoreApplication::applicationFilePath()))
{
    // The handler captures this; the destructor resets it to empty so it cannot call into a
    // destroyed object.
    TGuardedApplication::SetExceptionHandler(
        [this](const QString &Message) { HandleException(Message); });
}

TApp::~TApp()
{
    // StopLogging returns at once when logging never started, as in command-line mode.
    StopLogging();
    TGuardedApplication::SetExceptionHandler({});
    if (AppInstance == this)
        AppInstance = nullptr;
}

std::unique_ptr<QCoreApplication> TApp::CreateQtApplication(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // With no arguments, or with arguments that form a window request, the guarded application is
    // built instead.
    if (argc > 1 && !TCmdLineProcessor::IsWindowRequest(arguments))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<TGuardedApplication>(argc, argv);
}

TApp *TApp::GetInstance()
{
    if (AppInstance == nullptr)
        throw Exception(QStringLiteral("TApp not create."));
    return AppInstance;
}

bool TApp::IsGUIMode()
{
    return AppInstance != nullptr && AppInstance->FGUIMode;
}

QString TApp::AppNameOf(const QString &ExecutablePath)
{
    QString name = QFileInfo(ExecutablePath).fileName();
    // Removes the first ".exe" in the file name, so "/opt/tool/conv.exe" gives "conv" and a name
    // without it is unchanged.
    const qsizetype at = name.indexOf(QLatin1String(".exe"));
    if (at >= 0)
        name.remove(at, 4);
    return name;
}

bool TApp::IsCmdLineMode() const
{
    // mid(1) skips the program path; an empty argument list means window mode.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    return !arguments.isEmpty() && !TCmdLineProcessor::IsWindowRequest(arguments);
}

int TApp::Run()
{
    TLog::Global()->Debug(QStringLiteral("Start ") + FAppName);
    if (IsCmdLineMode()) {
        // An unattended run reports through its own log file and its exit code; what escapes
        // it would otherwise be seen by nobody.
        QString escaped;
        // Only the library's Exception and std::exception are caught; their message is logged at
        // debug level and written to stderr, and the exit code is 1.
        try {
            return RunCmdLine() ? 0 : 1;
        } catch (const Exception &e) {
            escaped = e.message();
        } catch (const std::exception &e) {
            escaped = QString::fromUtf8(e.what());
        }
        TLog::Global()->Debug(escaped);
        TOutputer::WriteStdErrLine(escaped);
        return 1;
    }
    FGUIMode = true;
    StartLogging();
    const TLoggingScope logging([this] { StopLogging(); });
    RunGUI();
    return 0;
}

bool TApp::RunCmdLine()
{
    // Returns false here, which Run turns into exit code 1.
    return false;
}

QString TApp::GetEnvironmentInfo() const
{
    const QLocale system = QLocale::system();
    const QString language = QLocale::languageToString(system.language()) + QStringLiteral(" (")
                             + QLocale::territoryToString(system.territory())
                             + QLatin1Char(')');
    // The parts are separated by CRLF line breaks.
    return QSysInfo::prettyProductName() + QStringLiteral("\r\nSystem Language: ") + language
           + QStringLiteral("\r\nSystem Decimal Separator: ") + system.decimalPoint();
}

void TApp::HandleException(const QString &Message)
{
    TLog::Global()->Error(Message);
    ShowError(Message);
    // The exception statistics are cleared only after the message has been logged and shown.
    TExceptionStat::Clear();
}

void TApp::ShowError(const QString &Text)
{
    // A command-line run shows no dialog; the message only reaches the log.
    if (FGUIMode)
        ShowExceptionReport(Text);
}

void TApp::ShowExceptionReport(const QString &Text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Error Message"), Text);
}

void TApp::StartLogging()
{
    FLogAppender = std::make_unique<TFileLogAppender>(GetAppDataFolder(FAppName) + kErrorLogFile);
    // Only messages at the error level or above reach the exception.log file.
    FLogAppender->SetThreshold(llError);
    TLog::Global()->AddAppender(FLogAppender.get());
    TExceptionStat::SetReportHandler(
        [this](const QString &Title, const QString &) { ShowExceptionReport(Title); });
    TExceptionStat::Start();
}

void TApp::StopLogging()
{
    if (!FLogAppender)
        return;
    // The appender is removed from the global log before it is freed, so the log never holds a
    // dangling pointer.
    TLog::Global()->RemoveAppender(FLogAppender.get());
    FLogAppender.reset();
    TExceptionStat::Stop();
    TExceptionStat::SetReportHandler({});
}
