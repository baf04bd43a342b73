// Runs a one-item session from the run page.
#pragma once

#include "ui/wizard/URunResult.h"
#include "ui/wizard/USessionExecuteController.h"

#include <memory>

class TConvertExecuteUIPackage;
class TConvertRunner;
class TConvertSession;
struct TRunSnapshot;

/// The session runs on the runner's worker thread while `Run` keeps the window's events going,
/// so the page repaints, moves and takes Stop; `Run` returns when the session has ended. The
/// page shows the runner's snapshots as they come.
class TConvertSessionExecuteController : public TSessionExecuteController
{
public:
    TConvertSessionExecuteController();
    ~TConvertSessionExecuteController() override;

    void SetOptions(TObject *Options) override;
    void CreateView() override;

    /// Checks both connections, then runs the session with the miscellaneous options' log file;
    /// true when the session ran to its end (its items may still have failed).
    bool Run() override;
    /// Asks the running session to stop after the current row.
    void Stop() override;

    bool IsRunning() const;
    /// The outcome of the last run.
    const TRunResult &GetResult() const;

protected:
    /// The word for the session's items in the batch progress.
    virtual QString ItemWord() const;
    TConvertExecuteUIPackage *Package() const;

    TConvertSession *FSession = nullptr;

private:
    void ShowSnapshot(const TRunSnapshot &Snapshot);

    std::unique_ptr<TConvertRunner> FRunner;
    QString FTitleBeforeStop;
};
