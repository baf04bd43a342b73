/*
 * Runs one convert session on the worker thread. Run builds fresh progress views and outputers,
 * and Execute wires them to the engine's session executor and runs it. Every change the outputers
 * make goes into a pending snapshot, which Publish sends at most every PublishIntervalMs. Run
 * always publishes a last snapshot and emits Finished, also when Execute throws. Stop sets a flag
 * and forwards to the executor only while Execute holds it.
 */
#include "ui/wizard/UConvertRunWorker.h"

#include "db/UDBObjectFactory.h"
#include "engine/UConvertSessionExecutor.h"
#include "engine/UDBConvertObjectFactory.h"
#include "engine/UProgressBatchOutputer.h"
#include "engine/UProgressConvertOutputer.h"
#include "log/ULog.h"
#include "session/UConvertSession.h"
#include "ui/wizard/URunProgressView.h"
#include "util/Exception.h"

namespace {

const QString StoppedLine = QStringLiteral("Stopped");
const QString ConvertingNotice = QStringLiteral("Converting...");

/// The batch progress, which also keeps the session's totals for the run's result.
class TRecordingBatchOutputer : public TProgressBatchOutputer
{
public:
    void Start() override
    {
        TProgressBatchOutputer::Start();
        TotalRecords = 0;
        FailedItems = 0;
    }
    void SetStatus(const QString &Text) override
    {
        // Any status text other than "Success" counts the item as failed.
        if (Text != QLatin1String("Success"))
            ++FailedItems;
        TProgressBatchOutputer::SetStatus(Text);
    }
    void SetTotalRecords(int Count) override
    {
        // The total is overwritten, not added to, so the value kept is the last total the batch
        // reported.
        TotalRecords = Count;
        TProgressBatchOutputer::SetTotalRecords(Count);
    }

    int TotalRecords = 0;
    int FailedItems = 0;
};

} // namespace

class TConvertRunWorker::TOutputs
{
public:
    // Both views call Changed on every value they take, so each drawn value may trigger a
    // throttled publish.
    explicit TOutputs(TConvertRunWorker *Worker)
        : ItemView([Worker] { Worker->Changed(); }), BatchView([Worker] { Worker->Changed(); })
    {
    }

    TRunProgressView ItemView;
    TRunProgressView BatchView;
    TProgressConvertOutputer Outputer;
    TRecordingBatchOutputer Batch;
    // Execute reads this to tell whether "Stopped" has already been written.
    QString LastLine;
};

TConvertRunWorker::TConvertRunWorker() = default;
TConvertRunWorker::~TConvertRunWorker() = default;

void TConvertRunWorker::Changed()
{
    // An invalid timer means nothing has been published yet in this run, so the first change goes
    // out at once. Later changes within 200 ms are held and ride along with the next publish.
    if (FSincePublish.isValid() && FSincePublish.elapsed() < PublishIntervalMs)
        return;
    Publish();
}

void TConvertRunWorker::AppendLine(const QString &Line)
{
    FPending.Lines.append(Line);
    FOutputs->LastLine = Line;
    Changed();
}

void TConvertRunWorker::ClearLines()
{
    FPending.Lines.clear();
    FPending.ClearLines = true;
    Changed();
}

void TConvertRunWorker::Publish()
{
    if (FOutputs) {
        FPending.Item = FOutputs->ItemView.GetState();
        FPending.Batch = FOutputs->BatchView.GetState();
    }
    emit Published(FPending);
    // Cleared only after emit, because the queued signal copies the snapshot; the next one then
    // carries only lines that came later.
    FPending.Lines.clear();
    FPending.ClearLines = false;
    FSincePublish.start();
}

void TConvertRunWorker::Run(const TRunRequest &Request)
{
    FStopRequested = false;
    // Invalidated so the first change of this run publishes at once, instead of waiting on the
    // previous run's timer.
    FSincePublish.invalidate();
    // New views and outputers for each run, so nothing from the previous run shows.
    FOutputs = std::make_unique<TOutputs>(this);
    TRunResult result;
    try {
        result = Execute(Request);
    } catch (const std::exception &error) {
        // Not the program's own error: a fault, but the window must still learn that the run
        // ended, and how.
        const QString text = QStringLiteral("Convert Failed: ") + QString::fromLocal8Bit(error.what());
        TLog::Global()->Error(QStringLiteral("In TConvertRunWorker.Run, ") + text);
        FOutputs->Outputer.Output(text);
    }
    // Set after the try, so the result names the log even when Execute threw.
    result.LogFile = Request.LogFile;
    Publish();
    FOutputs.reset();
    emit Finished(result);
}

TRunResult TConvertRunWorker::Execute(const TRunRequest &Request)
{
    TRunResult result;
    TProgressConvertOutputer &outputer = FOutputs->Outputer;
    // The outputer's lines and clears go through AppendLine and ClearLines, which queue them in
    // the pending snapshot.
    outputer.Bind(&FOutputs->ItemView, [this](const QString &Line) { AppendLine(Line); }, [this] { ClearLines(); });
    outputer.SetOutputFile(Request.LogFile);
    FOutputs->Batch.Bind(&FOutputs->BatchView, Request.ItemWord);
    outputer.GetMonitor().SetNotify(ConvertingNotice);

    // The convert object factories are bound to the connections as they are now, for this run.
    TDBConvertObjectFactory sourceConvert(Request.Source->GetConnection());
    TDBConvertObjectFactory destConvert(Request.Dest->GetConnection());
    TConvertSessionExecutor executor;
    try {
        // If the executor refuses the session, the run ends with its message and the result left
        // at its defaults.
        executor.SetSession(Request.Session);
    } catch (const Exception &error) {
        outputer.Output(error.message());
        return result;
    }
    executor.SetOutputer(&outputer);
    executor.SetBatchOutputer(&FOutputs->Batch);
    executor.SetConvertObjectFactories(&sourceConvert, &destConvert);
    executor.SetDBObjectFactories(Request.Source, Request.Dest);

    // The executor is held only while it runs. A Stop during that time reaches it; a Stop
    // afterwards only sets the flag.
    FExecutor = &executor;
    result.Completed = executor.Execute();
    FExecutor = nullptr;

    result.Stopped = FStopRequested;
    // The line is skipped when the output already ends with it, so "Stopped" is not written twice.
    if (result.Stopped && FOutputs->LastLine != StoppedLine)
        outputer.Output(StoppedLine);
    // The notice is "Stopped" after a stop. It is the error text when the executor did not
    // complete or any item failed, and empty otherwise.
    ShowEnd(result.Stopped ? StoppedLine
            : !result.Completed || FOutputs->Batch.FailedItems > 0 ? QStringLiteral("Error, please see log.")
                                                                  : QString());
    result.TotalRecords = FOutputs->Batch.TotalRecords;
    result.FailedItems = FOutputs->Batch.FailedItems;
    result.ErrorCount = executor.GetConverter().GetStatus().ErrorCount;
    // The bad file path is read only when rows were rejected.
    if (result.ErrorCount > 0)
        result.BadFile = executor.GetConvertItem().GetBadFileCreator()->GetFilePath();
    return result;
}

void TConvertRunWorker::ShowEnd(const QString &Notice)
{
    // An item that failed before its first row never ends its display: the bar would stay busy
    // and the notice would still say the run is going on.
    TRunProgressView &item = FOutputs->ItemView;
    if (item.GetState().BarMaximum == 0)
        item.SetBarMaximum(1);
    // Only the "Converting..." notice is replaced, so a notice the run set itself at its end
    // stays.
    if (item.GetState().Notify == ConvertingNotice)
        item.SetNotifyText(Notice);
}

void TConvertRunWorker::Stop()
{
    // The flag decides result.Stopped once Execute returns; the executor itself is told only while
    // it runs.
    FStopRequested = true;
    if (FExecutor != nullptr)
        FExecutor->Stop();
}
