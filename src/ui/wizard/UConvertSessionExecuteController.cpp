/*
 * Runs a conversion session from the run page and waits for it to end. Run packs the session, both
 * database object factories, the log file and the item word into a request, starts the runner,
 * then waits in one-second steps until the runner stops. It returns whether the run completed.
 * Stop can arrive while Run waits: it keeps the application display name, shows a stop title and
 * asks the runner to stop, and Run puts the kept title back afterward. Progress snapshots reach
 * the UI package through a connection made in the constructor.
 */
#include "ui/wizard/UConvertSessionExecuteController.h"

#include "app/UDBConvertApp.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "session/options/UConvertMiscOptions.h"
#include "ui/wizard/UConvertExecuteUIPackage.h"
#include "ui/wizard/UConvertRunner.h"

#include <QApplication>

TConvertSessionExecuteController::TConvertSessionExecuteController() : FRunner(std::make_unique<TConvertRunner>())
{
    // The runner is the connection's context object, so Qt drops the connection when FRunner is
    // destroyed along with this controller. The lambda's `this` therefore never outlives the
    // controller.
    QObject::connect(FRunner.get(), &TConvertRunner::Progressed, FRunner.get(),
                     [this](const TRunSnapshot &Snapshot) { ShowSnapshot(Snapshot); });
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

void TConvertSessionExecuteController::SetOptions(TObject *Options)
{
    TSessionExecuteController::SetOptions(Options);
    // Run refuses to start while FSession is null, so SetOptions must be given the session before
    // Run.
    FSession = TRttiUtil::CastTo<TConvertSession>(Options);
}

void TConvertSessionExecuteController::CreateView()
{
    // The package is checked here, where a wrong one is reported while the wizard is built.
    Package();
}

TConvertExecuteUIPackage *TConvertSessionExecuteController::Package() const
{
    return TRttiUtil::CastTo<TConvertExecuteUIPackage>(FUIPackage);
}

QString TConvertSessionExecuteController::ItemWord() const
{
    return TConvertSessionObjectFactory::GetItemsCaption(FSession->GetTypeOptions()->SourceType);
}

bool TConvertSessionExecuteController::Run()
{
    // A Run made while a run is in progress returns false instead of starting a second one.
    if (FSession == nullptr || FRunner->IsRunning())
        return false;
    TRunRequest request;
    request.Session = FSession;
    request.Source = SourceDBObjectFactory;
    request.Dest = DestDBObjectFactory;
    request.LogFile = FSession->GetMiscOptions()->LogFile;
    request.ItemWord = ItemWord();
    if (!FRunner->Start(request))
        return false;
    // The kept title is made null here, so only a Stop during this run sets it. isNull, not
    // isEmpty, tells "no Stop" apart from an empty display name that was kept.
    FTitleBeforeStop.clear();
    // Stop reaches the controller during these waits, so the loop re-checks IsRunning after each
    // one-second wait.
    while (FRunner->IsRunning())
        FRunner->WaitForFinished(1000);
    // Puts back the title kept by the first Stop of this run.
    if (!FTitleBeforeStop.isNull())
        QApplication::setApplicationDisplayName(FTitleBeforeStop);
    return FRunner->GetResult().Completed;
}

void TConvertSessionExecuteController::Stop()
{
    if (!FRunner->IsRunning())
        return;
    // Only the first Stop of a run keeps the title. A second Stop would otherwise keep the stop
    // title as the one to restore.
    if (FTitleBeforeStop.isNull())
        FTitleBeforeStop = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("QuillmoorConvert Stop"));
    FRunner->Stop();
}

bool TConvertSessionExecuteController::IsRunning() const
{
    return FRunner->IsRunning();
}

const TRunResult &TConvertSessionExecuteController::GetResult() const
{
    return FRunner->GetResult();
}

void TConvertSessionExecuteController::ShowSnapshot(const TRunSnapshot &Snapshot)
{
    // Snapshots that arrive before a UI package is set are dropped.
    if (FUIPackage != nullptr)
        Package()->ShowSnapshot(Snapshot);
}
