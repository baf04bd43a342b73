// The tables chosen on the source set page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

#include <QStringList>

class TSourceItemsOptions;
class TSourceItemsView;

class TSourceItemsController : public TDataConvertController
{
public:
    // The checked rows' names become the selected items.
    void SaveOptions() override;
    // Checks exactly the selected items.
    void LoadOptions() override;
    // Package: TSourceItemsUIPackage.
    void CreateView() override;
    // Options: TSourceItemsOptions.
    void SetOptions(TObject *Options) override;

    TSourceItemsView *View() const;

private:
    TSourceItemsOptions *FItemsOptions = nullptr;
};
