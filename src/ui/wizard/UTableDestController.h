// A table destination: its schema row and its table rows.
#pragma once

#include "ui/wizard/UDestController.h"

class TDestSchemaController;
class TDestTableController;
class TTableDestOptions;

// A schema change lists that schema's tables; a source change selects the table named like the
// source item. Without a UI package (Tables To Tables keeps one only for View) it only views.
class TTableDestController : public TDestController
{
public:
    TTableDestController();

    void InitUIForSubControllers() override;
    // Options: TTableDestOptions, shared with both rows.
    void SetOptions(TObject *Options) override;
    void SetSourceOptions(TSourceOptions *Options) override;
    void SourceChanged(QObject *Sender) override;
    // "select * from" the destination table in a data view of the target.
    void ViewResult() override;

    TDestTableController *Table() const { return FTable; }

protected:
    // Reads the destination table's structure again.
    void RefreshOptions() override;

private:
    void SchemaChanged(QObject *Sender);

    TDestSchemaController *FSchema;
    TDestTableController *FTable;
    TTableDestOptions *FTableOptions = nullptr;
};
