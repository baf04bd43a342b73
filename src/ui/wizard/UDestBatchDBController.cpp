/*
 * Ties the Tables To Tables import type to the container options: SetOptions keeps them as
 * TSchemaContainOptions, CreateView builds a TDestBatchDBView from the package, and
 * Save/LoadOptions copy the checked radio button's text to and from the load type.
 */
#include "ui/wizard/UDestBatchDBController.h"

#include "session/options/USchemaContainOptions.h"
#include "ui/wizard/UDestBatchDBUIPackage.h"
#include "ui/wizard/UDestBatchDBView.h"

void TDestBatchDBController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FContainOptions = TRttiUtil::CastTo<TSchemaContainOptions>(Options);
}

void TDestBatchDBController::CreateView()
{
    FView = std::make_unique<TDestBatchDBView>(*TRttiUtil::CastTo<TDestBatchDBUIPackage>(FUIPackage));
}

TDestBatchDBView *TDestBatchDBController::View() const
{
    return static_cast<TDestBatchDBView *>(FView.get());
}

void TDestBatchDBController::SaveOptions()
{
    FContainOptions->SetLoadType(View()->GetConvertType());
}

void TDestBatchDBController::LoadOptions()
{
    View()->SelectConvertType(FContainOptions->GetLoadType());
}
