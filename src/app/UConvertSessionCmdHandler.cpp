#include "app/UConvertSessionCmdHandler.h"

#include "app/USessionFileCheck.h"
#include "engine/UBatchOutputer.h"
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

// Learns from the executor's item reports whether every item did its job. Rows rejected within
// the errors the session allows leave the item a success, as the log and the bad file tell of
// them; an item stopped by too many rejected rows did not convert what it was asked to.
class TItemOutcomes : public TBatchOutputer
{
public:
    explicit TItemOutcomes(TConvertSessionExecutor &Executor) : FExecutor(Executor) {}

    void SetStatus(const QString &Text) override
    {
        if (Text == QLatin1String("Failed") || (Text == QLatin1String("Partly") && StoppedShort()))
            FFailed = true;
    }
    bool Failed() const { return FFailed; }

    void SetItem(const QString &) override {}
    void SetConvertedCount(int) override {}
    void SetDestination(const QString &) override {}
    void Start() override {}
    void SetItemCount(int) override {}
    void SetTotalRecords(int) override {}
    void ShowMessage(const QString &) override {}

private:
    bool StoppedShort() const
    {
        TGridDataConverter &converter = FExecutor.GetConverter();
        const int allowed = FExecutor.GetConvertItem().GetMaxErrorCount();
        return converter.IsStopped() || (allowed > 0 && converter.GetStatus().ErrorCount > allowed);
    }

    TConvertSessionExecutor &FExecutor;
    bool FFailed = false;
};

// The run's lines when no log file was named: kept, and written to standard error only when
// the run fails, so that a run that goes well stays quiet.
class TQuietConvertOutputer : public TLogConvertOutputer
{
public:
    void Output(const QString &Text) override { FLines.append(Text); }
    void WriteToStdErr() const
    {
        for (const QString &line : FLines)
            WriteStdErrLine(line);
    }

private:
    QStringList FLines;
};

} // namespace

bool TConvertSessionCmdHandler::Run(const QString &SessionFile, const QString &LogFile)
{
    RefuseIfInvalid(SessionFile, TSessionFileCheck::CheckFile(SessionFile));
    std::unique_ptr<TTaskSession> session = FFactory->LoadSession(SessionFile);
    if (auto *convertSession = dynamic_cast<TConvertSession *>(session.get()))
        RefuseIfInvalid(SessionFile, TSessionFileCheck::CheckSession(*convertSession));
    const bool quiet = LogFile.isEmpty() && !FLogToStdErr;
    std::unique_ptr<TLogConvertOutputer> outputer;
    if (quiet)
        outputer = std::make_unique<TQuietConvertOutputer>();
    else
        outputer = std::make_unique<TLogConvertOutputer>();
    outputer->SetOutputFile(LogFile);
    outputer->SetOutputToStdErr(FLogToStdErr);
    auto executor = std::make_unique<TConvertSessionExecutor>();
    TItemOutcomes outcomes(*executor);
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    executor->SetBatchOutputer(&outcomes);
    executor->SetConvertObjectFactories(FSourceConvertFactory, FDestConvertFactory);
    executor->SetDBObjectFactories(FSourceDBFactory, FDestDBFactory);
    executor->SetCmdLine(true);
    const bool result = executor->Execute() && !outcomes.Failed();
    if (quiet && !result)
        static_cast<TQuietConvertOutputer *>(outputer.get())->WriteToStdErr();
    executor.reset();
    outputer.reset();
    session.reset();
    return result;
}
