// The schema row of a destination page.
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TDestSchemaView;

// Edits the schema of a table destination (TTableDestOptions) or of the container of Tables To
// Tables (TSchemaContainOptions).
class TDestSchemaController : public TDataConvertController
{
public:
    void SaveOptions() override;
    void LoadOptions() override;
    // Package: TDestSchemaUIPackage.
    void CreateView() override;
    // Options: TTableDestOptions or TSchemaContainOptions.
    void SetOptions(TObject *Options) override;

    TDestSchemaView *View() const;
};
