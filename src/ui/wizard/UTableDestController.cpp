/*
 * Composes the destination schema and table sub-controllers over one shared TTableDestOptions. A
 * schema change goes through SchemaChanged to relist the table row, while table changes pass
 * straight to DoChange. A source change asks the table row to select the table named like the
 * source. InitUIForSubControllers must run after the package is set, handing each row its part of
 * TTableDestUIPackage.
 */
#include "ui/wizard/UTableDestController.h"

#include "app/UDBConvertApp.h"
#include "db/UDBDictionary.h"
#include "session/options/UTableDestOptions.h"
#include "ui/db/UViewDataForm.h"
#include "ui/wizard/UDestSchemaController.h"
#include "ui/wizard/UDestSchemaView.h"
#include "ui/wizard/UDestTableController.h"
#include "ui/wizard/UTableDestUIPackage.h"
#include "ui/wizard/UWizardSides.h"
#include "util/Exception.h"

#include <QApplication>

TTableDestController::TTableDestController()
    : FSchema(AddSubController(std::make_unique<TDestSchemaController>()))
    , FTable(AddSubController(std::make_unique<TDestTableController>()))
{
    // A schema change is not reported as this controller's own change; it only retargets the table
    // row.
    FSchema->OnChange = [this](QObject *sender) { SchemaChanged(sender); };
    FTable->OnChange = [this](QObject *sender) { DoChange(sender); };
}

void TTableDestController::InitUIForSubControllers()
{
    auto *package = TRttiUtil::CastTo<TTableDestUIPackage>(FUIPackage);
    FSchema->SetUIPackage(&package->Schema);
    FTable->SetUIPackage(&package->Table);
    // Primes the table row with the schema that the schema view currently shows.
    FTable->SchemaChanged(FSchema->View()->GetSchema());
}

void TTableDestController::SetOptions(TObject *Options)
{
    TDestController::SetOptions(Options);
    FTableOptions = TRttiUtil::CastTo<TTableDestOptions>(Options);
    FSchema->SetOptions(Options);
    FTable->SetOptions(Options);
}

void TTableDestController::SetSourceOptions(TSourceOptions *Options)
{
    FTable->SetSourceOptions(Options);
}

void TTableDestController::SourceChanged(QObject *)
{
    FTable->SelectSourceNamedTable();
}

void TTableDestController::ViewResult()
{
    TDBDictionary *dictionary = DestDictionary();
    if (dictionary == nullptr)
        throw Exception(QStringLiteral("No target database is connected."));
    TViewDataForm form(QApplication::activeWindow());
    form.SetDatabase(DestDBObjectFactory);
    form.ShowSql(dictionary->GetSelectAllSql(FTableOptions->GetSchema(), FTableOptions->GetTable()));
}

void TTableDestController::RefreshOptions()
{
    FTableOptions->AfterLoad();
}

void TTableDestController::SchemaChanged(QObject *)
{
    // Takes the schema from the shared options rather than from the schema view.
    FTable->SchemaChanged(FTableOptions->GetSchema());
}
