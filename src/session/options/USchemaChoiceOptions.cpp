/*
 * Choice of tables from one source schema. The schema options hold the schema name and the items
 * options hold the chosen table names; both are saved, loaded and compared in that order. Items
 * are addressed by their position in the chosen list. ConfigSourceOptions points a table source
 * item at the schema and at one chosen table. The description falls back to the database name when
 * no schema is set.
 */
#include "session/options/USchemaChoiceOptions.h"

#include "app/UDBConvertApp.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "session/URttiUtil.h"
#include "session/options/USourceItemsOptions.h"
#include "session/options/USourceSchemaOptions.h"
#include "session/options/UTableSourceOptions.h"
#include "util/Exception.h"

TSchemaChoiceOptions::TSchemaChoiceOptions()
    : TSchemaChoiceOptions(SourceDBObjectFactory)
{
}

TSchemaChoiceOptions::TSchemaChoiceOptions(TDBObjectFactory *Factory)
    : FFactory(Factory)
    , FSchemaOptions(std::make_unique<TSourceSchemaOptions>(Factory))
    , FItemsOptions(std::make_unique<TSourceItemsOptions>())
{
}

TSchemaChoiceOptions::~TSchemaChoiceOptions() = default;

void TSchemaChoiceOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FSchemaOptions->SaveToFile(FileName, Section);
    FItemsOptions->SaveToFile(FileName, Section);
}

void TSchemaChoiceOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FSchemaOptions->LoadFromFile(FileName, Section);
    FItemsOptions->LoadFromFile(FileName, Section);
}

bool TSchemaChoiceOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TSchemaChoiceOptions *>(Other);
    return other != nullptr && FSchemaOptions->IsSame(other->FSchemaOptions.get())
           && FItemsOptions->IsSame(other->FItemsOptions.get());
}

QString TSchemaChoiceOptions::GetFirstItem() const
{
    // An empty string when nothing is chosen, so a session without tables still loads.
    return FItemsOptions->FItems.isEmpty() ? QString() : FItemsOptions->FItems.at(0);
}

int TSchemaChoiceOptions::GetItemCount() const
{
    return FItemsOptions->FItems.count();
}

void TSchemaChoiceOptions::ConfigSourceOptions(TSourceOptions *Options, int Index) const
{
    // Valid indexes run from 0 to count - 1. With two tables, index 2 raises
    // "TSchemaChoiceOptions.ConfigSourceOptions(2)".
    if (Index < 0 || Index >= GetItemCount())
        throw Exception(QStringLiteral("TSchemaChoiceOptions.ConfigSourceOptions(")
                        + QString::number(Index) + QLatin1Char(')'));
    // Options must be table source options, because schema and table are set on them.
    auto *table = TRttiUtil::CastTo<TTableSourceOptions>(static_cast<TObject *>(Options));
    table->SetSchema(FSchemaOptions->SourceSchema);
    table->SetTable(FItemsOptions->FItems.at(Index));
}

int TSchemaChoiceOptions::IndexOfItem(const QString &Name) const
{
    // An exact, case-sensitive match; -1 when the name is not chosen.
    return FItemsOptions->FItems.toQStringList().indexOf(Name);
}

QStringList TSchemaChoiceOptions::GetItems() const
{
    return FItemsOptions->FItems.toQStringList();
}

QString TSchemaChoiceOptions::GetDescription() const
{
    // An empty schema falls back to the database name only when both a factory and its dictionary
    // exist. Otherwise the empty schema is returned.
    if (!FSchemaOptions->SourceSchema.isEmpty() || FFactory == nullptr
        || FFactory->GetDictionary() == nullptr)
        return FSchemaOptions->SourceSchema;
    return FFactory->GetDictionary()->GetDatabaseName();
}
