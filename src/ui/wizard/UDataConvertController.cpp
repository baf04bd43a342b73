/*
 * Base of the wizard's controllers; its option, view and validity hooks do nothing by default.
 * SetUIPackage stores the package, creates the view, routes the view's changes through
 * ViewChanged, and then prepares the sub-controllers. Loading runs this controller before its
 * sub-controllers, and saving runs them in the reverse order. Validation stops at the first
 * failure.
 */
#include "ui/wizard/UDataConvertController.h"

#include "util/Exception.h"

TDataConvertController::~TDataConvertController() = default;

void TDataConvertController::SaveOptions() {}

void TDataConvertController::LoadOptions() {}

void TDataConvertController::CreateView() {}

void TDataConvertController::InitUIForSubControllers()
{
    // A controller with sub-controllers must override this; the base throws instead of leaving
    // them unprepared.
    if (!FSubControllers.empty())
        throw Exception(QStringLiteral("Should inherited InitUIForSubControllers for ") + ClassName());
}

bool TDataConvertController::CheckValid()
{
    return true;
}

void TDataConvertController::SetOptions(TObject *Options)
{
    FOptions = Options;
}

void TDataConvertController::RefreshOptions() {}

void TDataConvertController::SetUIPackage(TUIPackage *Package)
{
    FUIPackage = Package;
    // A subclass's CreateView sets FView. When it stays empty, no change handler is hooked.
    CreateView();
    if (FView)
        FView->OnChange = [this](QObject *sender) { ViewChanged(sender); };
    InitUIForSubControllers();
}

void TDataConvertController::ViewChanged(QObject *Sender)
{
    SaveOptions();
    DoChange(Sender);
}

void TDataConvertController::DoChange(QObject *Sender)
{
    // Without a listener, RefreshOptions is skipped as well.
    if (!OnChange)
        return;
    RefreshOptions();
    OnChange(Sender);
}

void TDataConvertController::LoadSessionOptions()
{
    LoadOptions();
    for (const auto &controller : FSubControllers)
        controller->LoadSessionOptions();
}

void TDataConvertController::SaveSessionOptions()
{
    for (const auto &controller : FSubControllers)
        controller->SaveSessionOptions();
    SaveOptions();
}

bool TDataConvertController::Validate()
{
    // The view is checked first, then CheckValid, then each sub-controller in order; the first
    // false ends the check.
    if ((FView && !FView->Validate()) || !CheckValid())
        return false;
    for (const auto &controller : FSubControllers) {
        if (!controller->Validate())
            return false;
    }
    return true;
}

void TDataConvertController::SaveAndNotify()
{
    SaveSessionOptions();
    // A null sender marks a change that did not come from a control.
    DoChange(nullptr);
}
