// Copies the rows selection between its options and the summary page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TConvertRowsSelectOptions;
class TConvertRowsSelectView;

class TConvertRowsSelectController : public TDataConvertController
{
public:
    /// The mode's text; the row count only in "Part" mode (0 for "All"); the rows to skip.
    void SaveOptions() override;
    void LoadOptions() override;
    void CreateView() override;
    void SetOptions(TObject *Options) override;

private:
    TConvertRowsSelectView *View() const;

    TConvertRowsSelectOptions *FRowsOptions = nullptr;
};
