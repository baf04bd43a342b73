// The import type of Tables To Tables.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TDestBatchDBView;
class TSchemaContainOptions;

class TDestBatchDBController : public TDataConvertController
{
public:
    void SaveOptions() override;
    void LoadOptions() override;
    // Package: TDestBatchDBUIPackage.
    void CreateView() override;
    // Options: TSchemaContainOptions, whose load type is the import type.
    void SetOptions(TObject *Options) override;

    TDestBatchDBView *View() const;

private:
    TSchemaContainOptions *FContainOptions = nullptr;
};
