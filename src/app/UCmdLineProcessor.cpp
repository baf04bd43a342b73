#include "app/UCmdLineProcessor.h"

#include "engine/UOutputer.h"
#include "log/UFileLogAppender.h"
#include "log/ULog.h"
#include "util/Exception.h"

#include <QFile>

namespace {

// The run's log when its file cannot be written.
class TStdErrLogAppender : public TLogAppender
{
public:
    void Append(const QString &Text) override { TOutputer::WriteStdErrLine(Text); }
};

// Opening for appending is what every log line does; a file that fails it would lose the whole
// run's log without a word.
QString LogFileProblem(const QString &LogFile)
{
    QFile file(LogFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QString();
    return file.errorString();
}

} // namespace

TCmdLineProcessor::TCmdLineProcessor(const QStringList &Arguments)
    : FLogger(TLog::CmdLine())
    , FArguments(Arguments)
{
}

bool TCmdLineProcessor::IsWindowRequest(const QStringList &Arguments)
{
    return (Arguments.size() == 1 || Arguments.size() == 2) && Arguments.constFirst() == QLatin1String("--open");
}

QString TCmdLineProcessor::WindowOpenFile(const QStringList &Arguments)
{
    return IsWindowRequest(Arguments) && Arguments.size() == 2 ? Arguments.at(1) : QString();
}

TCmdLineProcessor::~TCmdLineProcessor()
{
    if (FLogAppender)
        FLogger->RemoveAppender(FLogAppender.get());
}

QString TCmdLineProcessor::ParamValue(const QString &Name) const
{
    // StringList::value takes the first entry of a name, compared without regard to case.
    return FParams.value(Name).trimmed();
}

bool TCmdLineProcessor::ParseParams()
{
    if (FArguments.isEmpty())
        return false;
    for (const QString &argument : FArguments)
        FParams.add(argument);
    FLogFile = ParamValue(QStringLiteral("logfile"));
    const QString problem = FLogFile.isEmpty() ? QString() : LogFileProblem(FLogFile);
    if (!problem.isEmpty()) {
        TOutputer::WriteStdErrLine(QStringLiteral("Cannot write the log file \"") + FLogFile + QStringLiteral("\": ") + problem
                                   + QStringLiteral(". The run goes on and logs here."));
        FLogFile.clear();
        FLogToStdErr = true;
        FLogAppender = std::make_unique<TStdErrLogAppender>();
        FLogAppender->SetThreshold(llInfo);
    } else if (FLogFile.isEmpty()) {
        // A run without a log file stays quiet while it goes well; its errors and warnings must
        // still reach whoever started it.
        FLogAppender = std::make_unique<TStdErrLogAppender>();
        FLogAppender->SetThreshold(llWarn);
    } else {
        FLogAppender = std::make_unique<TFileLogAppender>(FLogFile);
        FLogAppender->SetThreshold(llInfo);
    }
    FLogger->AddAppender(FLogAppender.get());
    // A lone file name (a session given without "session=") would otherwise leave only a
    // puzzling logon error.
    for (const QString &argument : FArguments) {
        if (!argument.contains(QLatin1Char('=')))
            FLogger->Log(llWarn, QStringLiteral("Ignored argument \"") + argument
                                         + QStringLiteral("\": arguments are name=value pairs, such as session=FILE."));
    }
    return true;
}

bool TCmdLineProcessor::Execute()
{
    if (!ParseParams())
        return false;
    try {
        return DoExecute();
    } catch (const Exception &error) {
        FLogger->Error(error.message());
    } catch (const std::exception &error) {
        FLogger->Error(QString::fromUtf8(error.what()));
    }
    return false;
}
