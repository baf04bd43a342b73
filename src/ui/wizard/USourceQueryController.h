// The SQL text of a query source.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TQuerySourceOptions;
class TSourceQueryView;

class TSourceQueryController : public TDataConvertController
{
public:
    void SaveOptions() override;
    void LoadOptions() override;
    // Package: TSourceQueryUIPackage.
    void CreateView() override;
    // Options: TQuerySourceOptions.
    void SetOptions(TObject *Options) override;

    TSourceQueryView *View() const;

private:
    TQuerySourceOptions *FQueryOptions = nullptr;
};
