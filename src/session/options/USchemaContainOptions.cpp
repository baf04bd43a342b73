/*
 * Holds the destination schema and the batch load type for a whole set of tables, delegating their
 * storage and comparison to two sub-option objects that write into the same INI section. It also
 * caches the names of the tables that already exist in that schema, read from the factory's
 * dictionary at construction and after each load. ConfigDestOptions copies the schema, the item
 * name and the load type into the per-table options. IsNewItem answers from the cached list, so it
 * is only as current as the last Refresh.
 */
#include "session/options/USchemaContainOptions.h"

#include "app/UDBConvertApp.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "session/URttiUtil.h"
#include "session/options/UDestBatchDBOptions.h"
#include "session/options/UDestSchemaOptions.h"
#include "session/options/UTableDestOptions.h"

// Delegates to the other constructor with DestDBObjectFactory, so the cached table list comes from
// the destination side.
TSchemaContainOptions::TSchemaContainOptions()
    : TSchemaContainOptions(DestDBObjectFactory)
{
}

TSchemaContainOptions::TSchemaContainOptions(TDBObjectFactory *Factory)
    : FFactory(Factory)
    , FSchemaOptions(std::make_unique<TDestSchemaOptions>(Factory))
    , FBatchOptions(std::make_unique<TDestBatchDBOptions>())
{
    // Without a connection the list stays empty, so every item counts as new until Refresh runs on
    // a connected side.
    Refresh();
}

TSchemaContainOptions::~TSchemaContainOptions() = default;

void TSchemaContainOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    // Both sub-options write into the same Section, each under its own key.
    FSchemaOptions->SaveToFile(FileName, Section);
    FBatchOptions->SaveToFile(FileName, Section);
}

void TSchemaContainOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FSchemaOptions->LoadFromFile(FileName, Section);
    FBatchOptions->LoadFromFile(FileName, Section);
}

bool TSchemaContainOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TSchemaContainOptions *>(Other);
    // False for any model of another class, including null.
    return other != nullptr && FSchemaOptions->IsSame(other->FSchemaOptions.get())
           && FBatchOptions->IsSame(other->FBatchOptions.get());
}

void TSchemaContainOptions::AfterLoad()
{
    Refresh();
}

QString TSchemaContainOptions::GetDebugInfo() const
{
    return TDestSetContainOptions::GetDebugInfo() + QStringLiteral("\r\nDestSchema: ") + GetSchema()
           + QStringLiteral(", LoadType: ") + GetLoadType();
}

void TSchemaContainOptions::Refresh()
{
    FExistingTables.clear();
    // The list is read only when the factory, its connection and the connected state are all
    // present; otherwise it is left cleared.
    if (FFactory != nullptr && FFactory->GetConnection() != nullptr
        && FFactory->GetConnection()->connected())
        FExistingTables = FFactory->GetDictionary()->GetTables(GetSchema());
}

void TSchemaContainOptions::ConfigDestOptions(TDestOptions *Options, const TReferableItems &Item) const
{
    // Options must be TTableDestOptions, since CastTo is given the plain TObject pointer.
    auto *table = TRttiUtil::CastTo<TTableDestOptions>(static_cast<TObject *>(Options));
    table->SetSchema(GetSchema());
    table->SetTable(MakeItemName(Item.ItemName));
    table->SetLoadType(GetLoadType());
    // One load type serves every table, so Update and Upsert can only find rows by each
    // table's own primary key.
    table->SetKeyFromPrimaryKey(true);
    // Fields are cleared before AfterLoad, so the table options rebuild them rather than keep
    // those of a previous item.
    table->ClearFields();
    table->AfterLoad();
}

bool TSchemaContainOptions::IsNewItem(const QString &Name) const
{
    // Access and SQLite table names are not case-sensitive.
    return !FExistingTables.contains(Name, Qt::CaseInsensitive);
}

QString TSchemaContainOptions::GetDescription() const
{
    // Examples: schema "dbo" gives "dbo". An empty schema with a dictionary gives the database
    // name. An empty schema without a factory or dictionary gives the empty schema text.
    if (!GetSchema().isEmpty() || FFactory == nullptr || FFactory->GetDictionary() == nullptr)
        return GetSchema();
    return FFactory->GetDictionary()->GetDatabaseName();
}

QString TSchemaContainOptions::GetSchema() const
{
    return FSchemaOptions->DestSchema;
}

// Does not call Refresh, so IsNewItem keeps checking the old schema's tables until Refresh is
// called.
void TSchemaContainOptions::SetSchema(const QString &Name)
{
    FSchemaOptions->DestSchema = Name;
}

QString TSchemaContainOptions::GetLoadType() const
{
    return FBatchOptions->LoadType;
}

void TSchemaContainOptions::SetLoadType(const QString &LoadType)
{
    FBatchOptions->LoadType = LoadType;
}
