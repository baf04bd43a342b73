/*
 * Moves the source schema name and the Show Views flag between TSourceSchemaOptions and the schema
 * row view. CreateView builds that view from the source side's dictionary, which may be null.
 */
#include "ui/wizard/USourceSchemaController.h"

#include "session/options/USourceSchemaOptions.h"
#include "ui/wizard/USourceSchemaUIPackage.h"
#include "ui/wizard/USourceSchemaView.h"
#include "ui/wizard/UWizardSides.h"

void TSourceSchemaController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FSchemaOptions = TRttiUtil::CastTo<TSourceSchemaOptions>(Options);
}

void TSourceSchemaController::CreateView()
{
    FView = std::make_unique<TSourceSchemaView>(*TRttiUtil::CastTo<TSourceSchemaUIPackage>(FUIPackage),
                                                SourceDictionary());
}

TSourceSchemaView *TSourceSchemaController::View() const
{
    return static_cast<TSourceSchemaView *>(FView.get());
}

void TSourceSchemaController::SaveOptions()
{
    FSchemaOptions->SourceSchema = View()->GetSchema();
    // Both values are read straight from the controls, so a hidden combo still saves whatever text
    // it currently shows.
    FSchemaOptions->ShowViews = View()->GetShowViews();
}

void TSourceSchemaController::LoadOptions()
{
    // Both setters disable view events, so loading fires neither OnChange nor OnClick; a saved
    // schema that is not listed shows a message.
    View()->SelectSchema(FSchemaOptions->SourceSchema);
    View()->SetShowViews(FSchemaOptions->ShowViews);
}
