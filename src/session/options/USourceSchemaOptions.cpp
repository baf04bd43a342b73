/*
 * Stores the source schema and the ShowViews flag, and lists the schema's tables, plus its views
 * when ShowViews is set. The constructor picks a starting schema from the dictionary, and loading
 * replaces it. Every listing needs a connected side; otherwise the object list stays empty.
 */
#include "session/options/USourceSchemaOptions.h"

#include "app/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "session/options/USessionIni.h"

namespace {
bool IsConnected(TDBObjectFactory *Factory)
{
    return Factory != nullptr && Factory->GetConnection() != nullptr
           && Factory->GetConnection()->connected();
}
} // namespace

TSourceSchemaOptions::TSourceSchemaOptions(TDBObjectFactory *Factory)
    : FFactory(Factory)
{
    if (!IsConnected(FFactory))
        return;
    TDBDictionary *dictionary = FFactory->GetDictionary();
    SourceSchema = dictionary->GetDefaultSchema();
    // When the side reports no default schema, the first schema it lists is taken; with none,
    // SourceSchema stays empty.
    if (SourceSchema.isEmpty()) {
        const QStringList schemas = dictionary->GetSchemas();
        if (!schemas.isEmpty())
            SourceSchema = schemas.first();
    }
    RefreshObjects();
}

void TSourceSchemaOptions::RefreshObjects()
{
    FObjects.clear();
    if (!IsConnected(FFactory))
        return;
    TDBDictionary *dictionary = FFactory->GetDictionary();
    // Assignment replaces the list, so tables always come before any appended views.
    FObjects = dictionary->GetTables(SourceSchema);
    if (ShowViews)
        FObjects.append(dictionary->GetViews(SourceSchema));
}

void TSourceSchemaOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile ini(FileName);
    ini.WriteString(Section, QStringLiteral("SourceSchema"), SourceSchema);
    ini.WriteBool(Section, QStringLiteral("ShowViews"), ShowViews);
}

void TSourceSchemaOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    // Files that lack SourceSchema fall back to the older key Schema.
    SourceSchema = ReadStringOrOlder(ini, Section, QStringLiteral("SourceSchema"),
                                     {QStringLiteral("Schema")});
    ShowViews = ini.RequireBool(Section, QStringLiteral("ShowViews"), false);
    // Re-listed after loading, so the objects follow the loaded schema and flag.
    RefreshObjects();
}

bool TSourceSchemaOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TSourceSchemaOptions *>(Other);
    // The cached object list is not compared.
    return other != nullptr && SourceSchema == other->SourceSchema && ShowViews == other->ShowViews;
}
