// A table source: its schema row and its table row.
#pragma once

#include "ui/wizard/USourceController.h"

class TSourceSchemaController;
class TSourceTableController;
class TTableSourceOptions;

// A schema change passes the schema and Show Views to the table row (which lists the tables
// again); a table change names the item after the table and reports the change upward.
class TTableSourceController : public TSourceController
{
public:
    TTableSourceController();

    void InitUIForSubControllers() override;
    // Options: TTableSourceOptions; the schema row gets its schema options.
    void SetOptions(TObject *Options) override;
    // Stores Name as the item and selects it in the table combo.
    void SetItemName(const QString &Name) override;

protected:
    // Re-reads the table's columns and sample rows.
    void RefreshOptions() override;

private:
    void SchemaChanged(QObject *Sender);
    void TableChanged(QObject *Sender);

    TSourceSchemaController *FSchema;
    TSourceTableController *FTable;
    TTableSourceOptions *FTableOptions = nullptr;
};
