/*
 * Holds the schema a destination writes into. The constructor takes the connected side's default
 * schema, and loading reads DestSchema with Schema as the older key.
 */
#include "session/options/UDestSchemaOptions.h"

#include "app/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "platform/dbc/Connection.h"
#include "session/options/USessionIni.h"

TDestSchemaOptions::TDestSchemaOptions(TDBObjectFactory *Factory)
{
    // Every step is checked, so a null factory, a missing connection or a closed connection leaves
    // DestSchema empty.
    if (Factory != nullptr && Factory->GetConnection() != nullptr
        && Factory->GetConnection()->connected())
        DestSchema = Factory->GetDictionary()->GetDefaultSchema();
}

void TDestSchemaOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("DestSchema"), DestSchema);
}

void TDestSchemaOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    DestSchema = ReadStringOrOlder(TMyIniFile(FileName), Section, QStringLiteral("DestSchema"),
                                   {QStringLiteral("Schema")});
}

bool TDestSchemaOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TDestSchemaOptions *>(Other);
    // Only the schema name is compared.
    return other != nullptr && DestSchema == other->DestSchema;
}
