/*
 * Copies the query text between TQuerySourceOptions and the SQL editor view. SetOptions and
 * CreateView must both have run before SaveOptions or LoadOptions, which dereference the typed
 * options and the view.
 */
#include "ui/wizard/USourceQueryController.h"

#include "session/options/UQuerySourceOptions.h"
#include "ui/wizard/USourceQueryUIPackage.h"
#include "ui/wizard/USourceQueryView.h"

void TSourceQueryController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FQueryOptions = TRttiUtil::CastTo<TQuerySourceOptions>(Options);
}

void TSourceQueryController::CreateView()
{
    FView = std::make_unique<TSourceQueryView>(*TRttiUtil::CastTo<TSourceQueryUIPackage>(FUIPackage));
}

TSourceQueryView *TSourceQueryController::View() const
{
    // The static_cast is valid only because CreateView built a TSourceQueryView.
    return static_cast<TSourceQueryView *>(FView.get());
}

void TSourceQueryController::SaveOptions()
{
    FQueryOptions->SetSql(View()->GetSql());
}

void TSourceQueryController::LoadOptions()
{
    View()->SetSql(FQueryOptions->GetSql());
}
