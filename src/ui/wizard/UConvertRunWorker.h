// The half of a window-started conversion that lives on the worker thread.
#pragma once

#include "ui/wizard/URunResult.h"
#include "ui/wizard/URunSnapshot.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class TConvertSession;
class TConvertSessionExecutor;
class TDBObjectFactory;

/// What a run needs; the session and both sides belong to the caller and must stay untouched
/// by the window until the run has finished.
struct TRunRequest
{
    TConvertSession *Session = nullptr;
    TDBObjectFactory *Source = nullptr;
    TDBObjectFactory *Dest = nullptr;
    /// Appended to by every output line; empty for none.
    QString LogFile;
    /// The items' word in the batch progress ("tables").
    QString ItemWord = QStringLiteral("tables");
};

/// Runs a session with the engine's own session executor and progress outputers on the thread
/// it was moved to. The outputers draw into views that only keep values; what they hold goes to
/// the window as a `TRunSnapshot` at most every `PublishIntervalMs` milliseconds, so reporting
/// costs the row loop almost nothing however fast rows go by. Output lines are never dropped:
/// they wait in the next snapshot, and the last one is sent before `Finished`.
///
/// `Stop` reaches the worker as a queued call: the row loop hands the worker's event loop a turn
/// every few milliseconds, so the stop lands between two rows and the executor ends the item as
/// after its last row (its rows so far committed), then skips the rest.
class TConvertRunWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int PublishIntervalMs = 200;

    TConvertRunWorker();
    ~TConvertRunWorker() override;

public slots:
    void Run(const TRunRequest &Request);
    void Stop();

signals:
    void Published(const TRunSnapshot &Snapshot);
    void Finished(const TRunResult &Result);

private:
    void Changed();
    void AppendLine(const QString &Line);
    void ClearLines();
    void Publish();
    TRunResult Execute(const TRunRequest &Request);
    /// Leaves the display in its finished state, with Notice where the run's own end said nothing.
    void ShowEnd(const QString &Notice);

    class TOutputs;
    std::unique_ptr<TOutputs> FOutputs;
    TConvertSessionExecutor *FExecutor = nullptr;
    TRunSnapshot FPending;
    QElapsedTimer FSincePublish;
    bool FStopRequested = false;
};

Q_DECLARE_METATYPE(TRunRequest)
