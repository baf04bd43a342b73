// Where Tables To Tables writes: the schema and the import type.
#pragma once

#include "ui/wizard/UDestSetContainController.h"

class TDestBatchDBController;
class TDestSchemaController;
class TSchemaContainOptions;

class TSchemaContainController : public TDestSetContainController
{
public:
    TSchemaContainController();

    void InitUIForSubControllers() override;
    // Options: TSchemaContainOptions, shared with both rows.
    void SetOptions(TObject *Options) override;

protected:
    // Lists the schema's existing tables again.
    void RefreshOptions() override;

private:
    TDestSchemaController *FSchema;
    TDestBatchDBController *FBatch;
    TSchemaContainOptions *FContainOptions = nullptr;
};
