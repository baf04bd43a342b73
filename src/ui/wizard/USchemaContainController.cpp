/*
 * Drives the destination schema row and the batch import row of a set destination. One schema
 * options object is shared by both rows and refreshed on request.
 */
#include "ui/wizard/USchemaContainController.h"

#include "session/options/USchemaContainOptions.h"
#include "ui/wizard/UDestBatchDBController.h"
#include "ui/wizard/UDestSchemaController.h"
#include "ui/wizard/USchemaContainUIPackage.h"

TSchemaContainController::TSchemaContainController()
    : FSchema(AddSubController(std::make_unique<TDestSchemaController>()))
    , FBatch(AddSubController(std::make_unique<TDestBatchDBController>()))
{
    // Schema changes are passed upward as this controller's change; the batch row's changes are
    // not hooked.
    FSchema->OnChange = [this](QObject *sender) { DoChange(sender); };
}

void TSchemaContainController::InitUIForSubControllers()
{
    auto *package = TRttiUtil::CastTo<TSchemaContainUIPackage>(FUIPackage);
    FSchema->SetUIPackage(&package->Schema);
    FBatch->SetUIPackage(&package->Batch);
}

void TSchemaContainController::SetOptions(TObject *Options)
{
    TDestSetContainController::SetOptions(Options);
    FContainOptions = TRttiUtil::CastTo<TSchemaContainOptions>(Options);
    // Both rows get the whole options object, not a part of it.
    FSchema->SetOptions(Options);
    FBatch->SetOptions(Options);
}

void TSchemaContainController::RefreshOptions()
{
    FContainOptions->Refresh();
}
