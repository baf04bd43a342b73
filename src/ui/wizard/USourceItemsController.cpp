/*
 * Moves the chosen source items between TSourceItemsOptions and the item grid view. SetOptions
 * must run before SaveOptions or LoadOptions, and CreateView needs a TSourceItemsUIPackage.
 */
#include "ui/wizard/USourceItemsController.h"

#include "session/options/USourceItemsOptions.h"
#include "ui/wizard/USourceItemsUIPackage.h"
#include "ui/wizard/USourceItemsView.h"

void TSourceItemsController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FItemsOptions = TRttiUtil::CastTo<TSourceItemsOptions>(Options);
}

void TSourceItemsController::CreateView()
{
    FView = std::make_unique<TSourceItemsView>(*TRttiUtil::CastTo<TSourceItemsUIPackage>(FUIPackage));
}

TSourceItemsView *TSourceItemsController::View() const
{
    // The static_cast is valid only because CreateView built a TSourceItemsView.
    return static_cast<TSourceItemsView *>(FView.get());
}

void TSourceItemsController::SaveOptions()
{
    // Replaces the stored list wholesale, so unchecked items drop out of the options.
    FItemsOptions->FItems = StringList(View()->GetCheckedItems());
}

void TSourceItemsController::LoadOptions()
{
    View()->CheckItems(FItemsOptions->FItems.toQStringList());
}
