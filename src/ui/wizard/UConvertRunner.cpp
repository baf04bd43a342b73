/*
 * Owns the worker thread and the worker. Start checks both sides and queues Run on the worker. The
 * worker's snapshots and its end come back as queued signals and are re-emitted as Progressed and
 * Finished. FRunning is set by Start and cleared when the worker's Finished arrives.
 */
#include "ui/wizard/UConvertRunner.h"

#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"

#include <QEventLoop>
#include <QTimer>

namespace {

bool IsUsable(TDBObjectFactory *Side)
{
    // EnsureConnected runs on the window thread, before the run starts.
    return Side != nullptr && Side->GetLogon() != nullptr && Side->GetLogon()->EnsureConnected();
}

} // namespace

TConvertRunner::TConvertRunner(QObject *Parent) : QObject(Parent), FWorker(new TConvertRunWorker)
{
    // Registered so these three types can travel through queued connections between the threads.
    qRegisterMetaType<TRunRequest>();
    qRegisterMetaType<TRunSnapshot>();
    qRegisterMetaType<TRunResult>();
    FThread.setObjectName(QStringLiteral("ConvertRun"));
    FWorker->moveToThread(&FThread);
    // The worker has no parent, so it is deleted on its own thread once that thread's loop ends.
    connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    connect(FWorker, &TConvertRunWorker::Published, this, &TConvertRunner::Progressed, Qt::QueuedConnection);
    connect(FWorker, &TConvertRunWorker::Finished, this, &TConvertRunner::WorkerFinished, Qt::QueuedConnection);
    FThread.start();
}

TConvertRunner::~TConvertRunner()
{
    if (FRunning) {
        Stop();
        // The session and the connections the run uses are freed after this runner: the run
        // must be over first, however long its last step takes.
        while (FRunning && !WaitForFinished(1000)) {
        }
    }
    FThread.quit();
    FThread.wait();
}

bool TConvertRunner::Start(const TRunRequest &Request)
{
    if (FRunning || Request.Session == nullptr || !IsUsable(Request.Source) || !IsUsable(Request.Dest))
        return false;
    FRunning = true;
    // The lambda captures the request by value, so the caller's TRunRequest need not outlive
    // Start.
    QMetaObject::invokeMethod(FWorker, [worker = FWorker, Request] { worker->Run(Request); }, Qt::QueuedConnection);
    return true;
}

void TConvertRunner::Stop()
{
    if (!FRunning)
        return;
    // The call is queued, so Stop runs on the worker thread when the row loop gives its event loop
    // a turn.
    QMetaObject::invokeMethod(FWorker, &TConvertRunWorker::Stop, Qt::QueuedConnection);
}

bool TConvertRunner::WaitForFinished(int Ms)
{
    if (!FRunning)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The nested loop ends on whichever comes first, the timeout or Finished.
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &TConvertRunner::Finished, &loop, &QEventLoop::quit);
    timer.start(Ms);
    loop.exec();
    return !FRunning;
}

void TConvertRunner::WorkerFinished(const TRunResult &Result)
{
    FResult = Result;
    // FResult is stored before FRunning is cleared and before the signal, so a handler of Finished
    // reads this run's result.
    FRunning = false;
    emit Finished(Result);
}
