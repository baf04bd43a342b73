/*
 * Drives a query source through one query-row sub-controller. The row's controls come from the
 * query package, and its options are this controller's own query options object.
 */
#include "ui/wizard/UQuerySourceController.h"

#include "session/options/UQuerySourceOptions.h"
#include "ui/wizard/UQuerySourceUIPackage.h"
#include "ui/wizard/USourceQueryController.h"

TQuerySourceController::TQuerySourceController()
    : FQuery(AddSubController(std::make_unique<TSourceQueryController>()))
{
    // Changes from the query row are passed on unchanged as this controller's change.
    FQuery->OnChange = [this](QObject *sender) { DoChange(sender); };
}

void TQuerySourceController::InitUIForSubControllers()
{
    // FUIPackage must be a TQuerySourceUIPackage, and its embedded Query part is handed to the
    // row.
    FQuery->SetUIPackage(&TRttiUtil::CastTo<TQuerySourceUIPackage>(FUIPackage)->Query);
}

void TQuerySourceController::SetOptions(TObject *Options)
{
    TSourceController::SetOptions(Options);
    FQueryOptions = TRttiUtil::CastTo<TQuerySourceOptions>(Options);
    FQuery->SetOptions(FQueryOptions);
}

void TQuerySourceController::RefreshOptions()
{
    FQueryOptions->Refresh();
}
