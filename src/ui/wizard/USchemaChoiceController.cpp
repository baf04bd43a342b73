/*
 * Joins a source schema row and an item grid row. The grid is refilled from the schema options'
 * object list whenever the page is bound, options are attached, options load or the schema
 * changes.
 */
#include "ui/wizard/USchemaChoiceController.h"

#include "session/options/USchemaChoiceOptions.h"
#include "session/options/USourceItemsOptions.h"
#include "session/options/USourceSchemaOptions.h"
#include "ui/wizard/USchemaChoiceUIPackage.h"
#include "ui/wizard/USourceItemsController.h"
#include "ui/wizard/USourceItemsView.h"
#include "ui/wizard/USourceSchemaController.h"

TSchemaChoiceController::TSchemaChoiceController()
    : FSchema(AddSubController(std::make_unique<TSourceSchemaController>()))
    , FItems(AddSubController(std::make_unique<TSourceItemsController>()))
{
    // Only the schema row's changes are handled; the item row's OnChange is not linked here.
    FSchema->OnChange = [this](QObject *sender) { SchemaChanged(sender); };
}

void TSchemaChoiceController::InitUIForSubControllers()
{
    auto *package = TRttiUtil::CastTo<TSchemaChoiceUIPackage>(FUIPackage);
    FSchema->SetUIPackage(&package->Schema);
    FItems->SetUIPackage(&package->Items);
    // Filling here covers options that were attached before the page was bound.
    FillItems();
}

void TSchemaChoiceController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FChoiceOptions = TRttiUtil::CastTo<TSchemaChoiceOptions>(Options);
    FSchema->SetOptions(FChoiceOptions->GetSchemaOptions());
    FItems->SetOptions(FChoiceOptions->GetItemsOptions());
    FillItems();
}

void TSchemaChoiceController::LoadOptions()
{
    FillItems();
}

void TSchemaChoiceController::SchemaChanged(QObject *)
{
    // The object list is re-read before filling, so the grid shows the new schema's objects.
    FChoiceOptions->GetSchemaOptions()->RefreshObjects();
    FillItems();
}

void TSchemaChoiceController::FillItems()
{
    // Either order of SetOptions and InitUIForSubControllers works: the first call returns here,
    // and the second fills the grid.
    if (FChoiceOptions == nullptr || FItems->View() == nullptr)
        return;
    FItems->View()->FillItems(FChoiceOptions->GetSchemaOptions()->GetObjects());
}
