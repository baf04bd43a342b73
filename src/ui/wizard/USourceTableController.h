// The table row of the table source page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TSourceTableView;
class TTableSourceOptions;

// Edits the table of a table source (its schema and Show Views come from the schema row).
class TSourceTableController : public TDataConvertController
{
public:
    void SaveOptions() override;
    void LoadOptions() override;
    // Package: TSourceTableUIPackage.
    void CreateView() override;
    // Options: TTableSourceOptions.
    void SetOptions(TObject *Options) override;

    TSourceTableView *View() const;

private:
    TTableSourceOptions *FTableOptions = nullptr;
};
