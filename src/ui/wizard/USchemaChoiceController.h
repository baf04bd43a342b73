// The choice of tables from one schema (the source set page).
#pragma once

#include "ui/wizard/UDataConvertController.h"

class TSchemaChoiceOptions;
class TSourceItemsController;
class TSourceSchemaController;

// A schema change (or Show Views) lists the schema's tables, then its views, in the item grid,
// every row checked; so do binding the page and attaching the options.
class TSchemaChoiceController : public TDataConvertController
{
public:
    TSchemaChoiceController();

    void InitUIForSubControllers() override;
    // Options: TSchemaChoiceOptions; the rows get its schema and items options.
    void SetOptions(TObject *Options) override;
    // Lists the loaded schema's objects; the items row then checks the saved ones.
    void LoadOptions() override;

private:
    void SchemaChanged(QObject *Sender);
    void FillItems();

    TSourceSchemaController *FSchema;
    TSourceItemsController *FItems;
    TSchemaChoiceOptions *FChoiceOptions = nullptr;
};
