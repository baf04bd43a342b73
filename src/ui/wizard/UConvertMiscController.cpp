/*
 * Moves the error limit and log file between TConvertMiscOptions and the misc view. SetOptions
 * must come before SaveOptions or LoadOptions, and CreateView before either; otherwise both return
 * without doing anything.
 */
#include "ui/wizard/UConvertMiscController.h"

#include "session/options/UConvertMiscOptions.h"
#include "ui/wizard/UConvertMiscUIPackage.h"
#include "ui/wizard/UConvertMiscView.h"

void TConvertMiscController::SetOptions(TObject *Options)
{
    TDataConvertController::SetOptions(Options);
    FMiscOptions = TRttiUtil::CastTo<TConvertMiscOptions>(Options);
}

void TConvertMiscController::CreateView()
{
    FView = std::make_unique<TConvertMiscView>(TRttiUtil::CastTo<TConvertMiscUIPackage>(FUIPackage));
}

TConvertMiscView *TConvertMiscController::View() const
{
    // The static_cast holds because CreateView fills FView with a TConvertMiscView.
    return static_cast<TConvertMiscView *>(FView.get());
}

void TConvertMiscController::SaveOptions()
{
    if (FMiscOptions == nullptr || !FView)
        return;
    FMiscOptions->ErrorsToAllow = View()->GetErrorsToAllow();
    FMiscOptions->LogFile = View()->GetLogFile();
}

void TConvertMiscController::LoadOptions()
{
    if (FMiscOptions == nullptr || !FView)
        return;
    // SetLogFile checks the stored name again, so a log file that can no longer be written comes
    // back empty.
    View()->SetErrorsToAllow(FMiscOptions->ErrorsToAllow);
    View()->SetLogFile(FMiscOptions->LogFile);
}
