#include "app/UCmdLineProcessor.h"

#include "log/UFileLogAppender.h"
#include "log/ULog.h"
#include "util/Exception.h"

TCmdLineProcessor::TCmdLineProcessor(const QStringList &Arguments)
    : FLogger(TLog::CmdLine())
    , FArguments(Arguments)
{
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
    FLogAppender = std::make_unique<TFileLogAppender>(FLogFile);
    FLogAppender->SetThreshold(llInfo);
    FLogger->AddAppender(FLogAppender.get());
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
