// The schema row of a source page over the source schema options.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TSourceSchemaOptions;
class TSourceSchemaView;

class TSourceSchemaController : public TDataConvertController
{
public:
    void SaveOptions() override;
    void LoadOptions() override;
    // Package: TSourceSchemaUIPackage.
    void CreateView() override;
    // Options: TSourceSchemaOptions.
    void SetOptions(TObject *Options) override;

    TSourceSchemaOptions *SchemaOptions() const { return FSchemaOptions; }
    TSourceSchemaView *View() const;

private:
    TSourceSchemaOptions *FSchemaOptions = nullptr;
};
