#include "app/UConvertSessionCmdHandler.h"

#include "engine/UConvertSessionExecutor.h"
#include "engine/ULogConvertOutputer.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UTaskSession.h"

bool TConvertSessionCmdHandler::Run(const QString &SessionFile, const QString &LogFile)
{
    std::unique_ptr<TTaskSession> session = FFactory->LoadSession(SessionFile);
    auto outputer = std::make_unique<TLogConvertOutputer>();
    outputer->SetOutputFile(LogFile);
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
