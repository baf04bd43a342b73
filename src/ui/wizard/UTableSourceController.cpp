/*
 * Joins a schema row and a table row for one table source. The constructor adds both
 * sub-controllers and routes their change events here. SetOptions gives the schema row the schema
 * options and the table row the whole table options. Changes flow from schema to table, and only a
 * table change reaches the parent through DoChange. SetOptions must run before SetItemName,
 * RefreshOptions or any change event, since those dereference FTableOptions.
 */
#include "ui/wizard/UTableSourceController.h"

#include "session/options/USourceSchemaOptions.h"
#include "session/options/UTableSourceOptions.h"
#include "ui/wizard/USourceSchemaController.h"
#include "ui/wizard/USourceSchemaView.h"
#include "ui/wizard/USourceTableController.h"
#include "ui/wizard/USourceTableView.h"
#include "ui/wizard/UTableSourceUIPackage.h"

TTableSourceController::TTableSourceController()
    : FSchema(AddSubController(std::make_unique<TSourceSchemaController>()))
    , FTable(AddSubController(std::make_unique<TSourceTableController>()))
{
    FSchema->OnChange = [this](QObject *sender) { SchemaChanged(sender); };
    FTable->OnChange = [this](QObject *sender) { TableChanged(sender); };
}

void TTableSourceController::InitUIForSubControllers()
{
    auto *package = TRttiUtil::CastTo<TTableSourceUIPackage>(FUIPackage);
    FSchema->SetUIPackage(&package->Schema);
    FTable->SetUIPackage(&package->Table);
}

void TTableSourceController::SetOptions(TObject *Options)
{
    TSourceController::SetOptions(Options);
    FTableOptions = TRttiUtil::CastTo<TTableSourceOptions>(Options);
    FSchema->SetOptions(FTableOptions->GetSchemaOptions());
    FTable->SetOptions(FTableOptions);
}

void TTableSourceController::SetItemName(const QString &Name)
{
    FTableOptions->SetItemName(Name);
    FTableOptions->ItemTitle = Name;
    FTable->View()->SelectTable(Name);
}

void TTableSourceController::RefreshOptions()
{
    FTableOptions->Refresh();
}

void TTableSourceController::SchemaChanged(QObject *)
{
    TSourceSchemaOptions *schema = FTableOptions->GetSchemaOptions();
    // The schema is stored in the options before the table row is told of it, and a schema change
    // alone is not reported upward.
    FTableOptions->SetSchema(schema->SourceSchema);
    FTable->View()->SetSchema(schema->SourceSchema);
    FTable->View()->SetShowViews(schema->ShowViews);
}

void TTableSourceController::TableChanged(QObject *Sender)
{
    FTableOptions->SetTable(FTable->View()->GetTable());
    DoChange(Sender);
}
