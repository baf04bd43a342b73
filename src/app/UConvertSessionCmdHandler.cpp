#include "app/UConvertSessionCmdHandler.h"

#include "app/USessionFileCheck.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/ULogConvertOutputer.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertSession.h"
#include "session/UTaskSession.h"
#include "util/Exception.h"

namespace {

void RefuseIfInvalid(const QString &SessionFile, const QString &Problem)
{
    if (!Problem.isEmpty())
        throw Exception(QStringLiteral("invalid session file: ") + SessionFile + QStringLiteral(": ") + Problem);
}

} // namespace

bool TConvertSessionCmdHandler::Run(const QString &SessionFile, const QString &LogFile)
{
    RefuseIfInvalid(SessionFile, TSessionFileCheck::CheckFile(SessionFile));
    std::unique_ptr<TTaskSession> session = FFactory->LoadSession(SessionFile);
    if (auto *convertSession = dynamic_cast<TConvertSession *>(session.get()))
        RefuseIfInvalid(SessionFile, TSessionFileCheck::CheckSession(*convertSession));
    auto outputer = std::make_unique<TLogConvertOutputer>();
    outputer->SetOutputFile(LogFile);
    outputer->SetOutputToStdErr(FLogToStdErr);
    auto executor = std::make_unique<TConvertSessionExecutor>();
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    executor->SetConvertObjectFactories(FSourceConvertFactory, FDestConvertFactory);
    executor->SetDBObjectFactories(FSourceDBFactory, FDestDBFactory);
    executor->SetCmdLine(true);
    const bool result = executor->Execute();
    executor.reset();
    outputer.reset();
    session.reset();
    return result;
}
