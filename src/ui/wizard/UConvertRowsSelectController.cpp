/*
 * Moves the row selection between TConvertRowsSelectOptions and its view. As with the other
 * controllers, SetOptions and CreateView must come before SaveOptions or LoadOptions, or both do
 * nothing.
 */
#include "ui/wizard/UConvertRowsSelectController.h"

#include "session/options/UConvertRowsSelectOptions.h"
#include "ui/wizard/UConvertRowsSelectUIPackage.h"
#include "ui/wizard/UConvertRowsSelectView.h"

void TConvertRowsSelectController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FRowsOptions = TRttiUtil::CastTo<TConvertRowsSelectOptions>(Options);
}

void TConvertRowsSelectController::CreateView()
{
    FView = std::make_unique<TConvertRowsSelectView>(TRttiUtil::CastTo<TConvertRowsSelectUIPackage>(FUIPackage));
}

TConvertRowsSelectView *TConvertRowsSelectController::View() const
{
    return static_cast<TConvertRowsSelectView *>(FView.get());
}

void TConvertRowsSelectController::SaveOptions()
{
    if (FRowsOptions == nullptr || !FView)
        return;
    FRowsOptions->LoadRowsType = View()->GetMode();
    // The mode is stored as the combo's text and compared with "All". For example, "Part" with 500
    // in the spin box saves 500, while "All" saves 0 whatever the spin box shows.
    FRowsOptions->LoadRows = FRowsOptions->LoadRowsType != QLatin1String("All") ? View()->GetRows() : 0;
    FRowsOptions->SkipRows = View()->GetSkipRows();
}

void TConvertRowsSelectController::LoadOptions()
{
    if (FRowsOptions == nullptr || !FView)
        return;
    // Each setter suppresses change events, so loading options is not reported as an edit.
    View()->SetMode(FRowsOptions->LoadRowsType);
    View()->SetRows(FRowsOptions->LoadRows);
    View()->SetSkipRows(FRowsOptions->SkipRows);
}
