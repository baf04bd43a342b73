// Copies the error limit and log file between their options and the summary page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TConvertMiscOptions;
class TConvertMiscView;

class TConvertMiscController : public TDataConvertController
{
public:
    void SaveOptions() override;
    void LoadOptions() override;
    void CreateView() override;
    void SetOptions(TObject *Options) override;

private:
    TConvertMiscView *View() const;

    TConvertMiscOptions *FMiscOptions = nullptr;
};
