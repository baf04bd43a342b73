/*
 * Moves the source table name and the Show Views flag between TTableSourceOptions and the table
 * row view. The flag itself is stored in the options' schema options.
 */
#include "ui/wizard/USourceTableController.h"

#include "session/options/USourceSchemaOptions.h"
#include "session/options/UTableSourceOptions.h"
#include "ui/wizard/USourceTableUIPackage.h"
#include "ui/wizard/USourceTableView.h"
#include "ui/wizard/UWizardSides.h"

void TSourceTableController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FTableOptions = TRttiUtil::CastTo<TTableSourceOptions>(Options);
}

void TSourceTableController::CreateView()
{
    FView = std::make_unique<TSourceTableView>(*TRttiUtil::CastTo<TSourceTableUIPackage>(FUIPackage),
                                               SourceDictionary());
}

TSourceTableView *TSourceTableController::View() const
{
    return static_cast<TSourceTableView *>(FView.get());
}

void TSourceTableController::SaveOptions()
{
    FTableOptions->SetTable(View()->GetTable());
    // Saves the view's own copy of the flag, which LoadOptions set.
    FTableOptions->GetSchemaOptions()->ShowViews = View()->GetShowViews();
}

void TSourceTableController::LoadOptions()
{
    // Schema and Show Views come first because each may refill the list; selecting the table last
    // finds it in the final list.
    View()->SetSchema(FTableOptions->GetSchema());
    View()->SetShowViews(FTableOptions->GetSchemaOptions()->ShowViews);
    View()->SelectTable(FTableOptions->GetTable());
}
