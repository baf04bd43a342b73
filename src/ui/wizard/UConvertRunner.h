// Runs a convert session on a worker thread for the window.
#pragma once

#include "ui/wizard/UConvertRunWorker.h"

#include <QObject>
#include <QThread>

/// The window's side of a run: starts the session on a thread of its own, passes on the worker's
/// snapshots (a few a second) and its end, and forwards Stop. The window thread never waits for
/// the run; it only has to leave the session and both database sides alone until `Finished`.
///
/// One runner runs one session at a time and can run again after `Finished`. Destroying it
/// while a run goes on stops the run and waits for it to end.
class TConvertRunner : public QObject
{
    Q_OBJECT

public:
    explicit TConvertRunner(QObject *Parent = nullptr);
    ~TConvertRunner() override;

    /// Checks that both sides are connected (reconnecting with the side's message when it
    /// cannot), then starts the run and returns at once. False, with nothing started, when a side
    /// is not usable or a run is going on.
    bool Start(const TRunRequest &Request);
    /// Asks the run to stop after the current row; `Finished` follows within about a second.
    void Stop();
    bool IsRunning() const { return FRunning; }
    /// Runs the window's event loop until the run has finished or Ms milliseconds have passed;
    /// true when it finished. For closing a window and for tests.
    bool WaitForFinished(int Ms);
    /// The outcome of the last finished run.
    const TRunResult &GetResult() const { return FResult; }

signals:
    void Progressed(const TRunSnapshot &Snapshot);
    void Finished(const TRunResult &Result);

private:
    void WorkerFinished(const TRunResult &Result);

    QThread FThread;
    TConvertRunWorker *FWorker;
    TRunResult FResult;
    bool FRunning = false;
};
