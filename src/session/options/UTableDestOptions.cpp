/*
 * Describes a destination table item, built from the schema options, the table options and a table
 * structure read from the destination database. Saving and loading pass through both option parts
 * and then the DestFields text of mapped fields. The table options' Schema mirrors the schema
 * options' DestSchema, and each place that changes DestSchema copies it across. AfterLoad must run
 * after the table or the field mapping changes, because it refills the structure and, when asked,
 * takes the primary key. CheckUpdateKey then checks the chosen key against that structure before a
 * run.
 */
#include "session/options/UTableDestOptions.h"

#include "app/UDBConvertApp.h"
#include "app/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBTableStruct.h"
#include "parse/UTableDateFormatMatcher.h"
#include "platform/dbc/MetaData.h"
#include "session/options/UDestSchemaOptions.h"
#include "session/options/UDestTableOptions.h"
#include "session/options/USessionIni.h"
#include "session/options/USourcePreview.h"
#include "util/Exception.h"

namespace {
// Date format given to each field that MapAllFields adds.
const QString kAutoDetect = QStringLiteral("auto detect");

// ";" unless the text (from an older file) has none; then the first of ",", "#", "*" it holds.
QChar FieldPartSeparator(const QString &Text)
{
    // Example: "NAME;VARCHAR;;" gives ";" for every entry, and "NAME,VARCHAR,," gives ",". One ";"
    // anywhere in the text decides for all entries.
    if (Text.contains(QLatin1Char(';')))
        return QLatin1Char(';');
    for (QChar candidate : {QLatin1Char(','), QLatin1Char('#'), QLatin1Char('*')}) {
        if (Text.contains(candidate))
            return candidate;
    }
    // Reached when the text has none of the candidates, for example an empty text or single-part
    // entries; a non-empty entry then splits into one part and ReadFieldsText raises.
    return QLatin1Char(';');
}
} // namespace

TTableDestOptions::TTableDestOptions()
    : TTableDestOptions(DestDBObjectFactory)
{
}

TTableDestOptions::TTableDestOptions(TDBObjectFactory *Factory)
    : FFactory(Factory)
    , FSchemaOptions(std::make_unique<TDestSchemaOptions>(Factory))
    , FTableOptions(std::make_unique<TDestTableOptions>())
    , FDBTableStruct(std::make_unique<TDBTableStruct>())
{
    // A null factory is allowed here; the structure then has none, and AfterLoad requires one only
    // once a table is named.
    if (FFactory != nullptr)
        FDBTableStruct->SetFactory(FFactory);
    // Starts the table options with the same schema as the schema options.
    FTableOptions->Schema = FSchemaOptions->DestSchema;
    TDBTableStruct *tableStruct = FDBTableStruct.get();
    // The lambdas ask the structure on each call, so the matcher sees what AfterLoad last filled
    // in and not a copy taken now.
    FDateFormatMatcher = std::make_unique<TTableDateFormatMatcher>(
        [tableStruct](const QString &name) { return tableStruct->IsDateTimeField(name); },
        [tableStruct] { return tableStruct->GetDateFormatParser(); });
}

TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    FSchemaOptions->SaveToFile(FileName, Section);
    FTableOptions->SaveToFile(FileName, Section);
    // Written after both option parts, from the current mapped fields.
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("DestFields"), FieldsText());
}

void TTableDestOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    FSchemaOptions->LoadFromFile(FileName, Section);
    FTableOptions->LoadFromFile(FileName, Section);
    // The two parts load separately, so the table options' Schema is copied again from the loaded
    // DestSchema.
    FTableOptions->Schema = FSchemaOptions->DestSchema;
    // Without this, loaded fields would be added after the fields already mapped.
    ClearFields();
    ReadFieldsText(ReadStringOrOlder(TMyIniFile(FileName), Section, QStringLiteral("DestFields"),
                                     {QStringLiteral("Fields")}));
}

QString TTableDestOptions::FieldsText() const
{
    // The type comes from the structure's FieldDBTypes by field name, so it reflects the last
    // AfterLoad. Example: BIRTH, DATE, "yyyy-mm-dd", empty NULLIF gives "BIRTH;DATE;yyyy-mm-dd;".
    QStringList entries;
    for (int index = 0; index < GetFieldCount(); ++index) {
        const QString field = GetFieldName(index);
        entries.append(QStringList{field, FDBTableStruct->FieldDBTypes.value(field),
                                   GetDateFormat(index), GetNullIf(index)}
                           .join(QLatin1Char(';')));
    }
    return entries.join(QLatin1Char('|'));
}

void TTableDestOptions::ReadFieldsText(const QString &Text)
{
    const QChar separator = FieldPartSeparator(Text);
    // Empty entries are skipped, so an empty text or a trailing "|" adds no field.
    for (const QString &entry : Text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(separator);
        // Example: "ID;INTEGER" has two parts and raises.
        if (parts.count() < 3)
            throw Exception(QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        TDestItemInfo info;
        info.FieldName = parts.at(0);
        // Three parts are name, type and NULLIF; the type is never read back.
        if (parts.count() == 3) {
            info.NullIf = parts.at(2);
        } else {
            info.DateFormat = parts.at(2);
            info.NullIf = parts.at(3);
        }
        AddLoadedField(info);
    }
}

bool TTableDestOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TTableDestOptions *>(Other);
    // Matches only another table destination whose base options, schema options and table options
    // all compare equal.
    return other != nullptr && TDestOptions::IsSame(Other)
           && FSchemaOptions->IsSame(other->FSchemaOptions.get())
           && FTableOptions->IsSame(other->FTableOptions.get());
}

void TTableDestOptions::AfterLoad()
{
    // Cleared first, so a blank table name leaves an empty structure and not the previous table's.
    FDBTableStruct->Clear();
    if (GetTable().trimmed().isEmpty())
        return;
    RequireFactory(FFactory, QStringLiteral("destination"));
    // Runs before KeyField is set below, so the structure gets the key taken from the primary key.
    if (FKeyFromPrimaryKey)
        TakePrimaryKey();
    FDBTableStruct->Schema = GetSchema();
    FDBTableStruct->TableName = GetTable();
    FDBTableStruct->ImportMode = FTableOptions->EffectiveLoadType();
    FDBTableStruct->KeyField = FTableOptions->UpdateKey;
    // Reads every field of the table; the mapped-field restriction follows only when fields are
    // mapped.
    FDBTableStruct->FillStruct();
    if (FFieldNames.isEmpty())
        return;
    // The date formats and NULLIF values are copied from the mapped field lists, in the same order
    // as the field names.
    FDBTableStruct->SetFields(FFieldNames);
    FDBTableStruct->DateFormats = FDateFormats;
    FDBTableStruct->NullValues = FNullIfs;
}

QString TTableDestOptions::GetDebugInfo() const
{
    // Adds the selected fields' types and every field's database type, each block under a CRLF
    // heading.
    return TDestOptions::GetDebugInfo() + QStringLiteral("\r\nDest Selected Field Types:\r\n")
           + FDBTableStruct->GetFieldTypeNames().text() + QStringLiteral("\r\nDest All Field DB Type:\r\n")
           + FDBTableStruct->FieldDBTypes.text();
}

void TTableDestOptions::TakePrimaryKey()
{
    // Both are cleared first, so a key or problem found for an earlier table never survives.
    FPrimaryKeyProblem.clear();
    FTableOptions->UpdateKey.clear();
    const QString loadType = FTableOptions->EffectiveLoadType();
    // Load types that use no key leave UpdateKey empty and record no problem.
    if (!TDestTableOptions::UsesKey(loadType))
        return;
    // The dictionary's own constraint reading guesses a key column; the metadata's special
    // columns are the primary key itself, in key order.
    QStringList key;
    // Asks the connection's metadata for the special columns of the table in this schema and
    // collects their COLUMN_NAME values in the order returned.
    dbc::MetaData columns(FFactory->GetConnection());
    columns.setMetaDataKind(QStringLiteral("SpecialColumns"));
    columns.restrictions().setValue(QStringLiteral("TABLE_SCHEMA"), GetSchema());
    columns.restrictions().setValue(QStringLiteral("TABLE_NAME"), GetTable());
    columns.open();
    for (; !columns.eof(); columns.next())
        key.append(columns.fieldByName(QStringLiteral("COLUMN_NAME")).asString());
    const QString table = QLatin1Char('"') + GetTable().trimmed() + QLatin1Char('"');
    // Example: a two-column key gives "Update of "ORDERS" finds rows by a primary key of one
    // column, and the table's has 2 (ORDER_ID, LINE_NO)"; UpdateKey stays empty.
    if (key.isEmpty())
        FPrimaryKeyProblem = loadType + QStringLiteral(" of ") + table
                             + QStringLiteral(" finds rows by the table's primary key, and the table has none");
    else if (key.count() > 1)
        FPrimaryKeyProblem = loadType + QStringLiteral(" of ") + table
                             + QStringLiteral(" finds rows by a primary key of one column, and the table's has ")
                             + QString::number(key.count()) + QStringLiteral(" (") + key.join(QStringLiteral(", "))
                             + QLatin1Char(')');
    else
        FTableOptions->UpdateKey = key.constFirst();
}

void TTableDestOptions::CheckUpdateKey() const
{
    const QString loadType = FTableOptions->EffectiveLoadType();
    if (!TDestTableOptions::UsesKey(loadType))
        return;
    // A recorded primary-key problem raises only while the key is taken from the primary key.
    if (FKeyFromPrimaryKey && !FPrimaryKeyProblem.isEmpty())
        throw Exception(FPrimaryKeyProblem);
    const QString key = GetUpdateKey().trimmed();
    const QString table = QLatin1Char('"') + GetTable().trimmed() + QLatin1Char('"');
    if (key.isEmpty())
        throw Exception(loadType + QStringLiteral(" of ") + table + QStringLiteral(" needs a key field, and UpdateKey names none"));
    // The check ignores case, so a key "id" passes for a written field "ID". Written fields are
    // checked before all fields so that the message can tell unmapped from unknown.
    if (FDBTableStruct->FieldNames.contains(key, Qt::CaseInsensitive))
        return;
    if (FDBTableStruct->AllFieldNames.contains(key, Qt::CaseInsensitive)) {
        throw Exception(QStringLiteral("The key field \"") + key + QStringLiteral("\" of ") + loadType
                        + QStringLiteral(" is a column of ") + table
                        + QStringLiteral(" but is not mapped to a source column; without it every row would be overwritten"));
    }
    throw Exception(QStringLiteral("The key field \"") + key + QStringLiteral("\" of ") + loadType
                    + QStringLiteral(" is not a column of ") + table);
}

bool TTableDestOptions::WritesData() const
{
    // Exact comparison with the stored LoadType; every other text, including an empty one, counts
    // as writing data.
    return GetLoadType() != QLatin1String("Struct Only");
}

QString TTableDestOptions::GetDescription() const
{
    return DescribeTableItem(FFactory, GetSchema(), GetTable());
}

QString TTableDestOptions::GetItemName() const
{
    return GetTable().trimmed();
}

int TTableDestOptions::GetWrittenFieldCount() const
{
    // After AfterLoad this is the mapped fields, or every field of the table when none is mapped.
    return static_cast<int>(FDBTableStruct->FieldNames.count());
}

void TTableDestOptions::MapAllFields()
{
    // Uses the structure's full field list, so it adds nothing until AfterLoad has read the table.
    for (const QString &field : GetTableFieldNames())
        AddField({field, kAutoDetect, QString(), false});
}

QString TTableDestOptions::GetSchema() const
{
    return FSchemaOptions->DestSchema;
}

void TTableDestOptions::SetSchema(const QString &Name)
{
    // Both parts are set, which keeps the table options' Schema equal to DestSchema.
    FSchemaOptions->DestSchema = Name;
    FTableOptions->Schema = Name;
}

QString TTableDestOptions::GetTable() const
{
    return FTableOptions->DestTable;
}

void TTableDestOptions::SetTable(const QString &Name)
{
    // The structure is not read again here; AfterLoad does that.
    FTableOptions->DestTable = Name;
}

QString TTableDestOptions::GetLoadType() const
{
    return FTableOptions->LoadType;
}

void TTableDestOptions::SetLoadType(const QString &Text)
{
    FTableOptions->LoadType = Text;
}

QString TTableDestOptions::GetUpdateKey() const
{
    return FTableOptions->UpdateKey;
}

void TTableDestOptions::SetUpdateKey(const QString &Key)
{
    FTableOptions->UpdateKey = Key;
}

QString TTableDestOptions::GetSaveToSqlFile() const
{
    return FTableOptions->SaveToSqlFile;
}

QString TTableDestOptions::GetSqlToSqlEncoding() const
{
    return FTableOptions->SqlToSqlEncoding;
}

StringList TTableDestOptions::GetFieldDBTypes() const
{
    return FDBTableStruct->FieldDBTypes;
}

QStringList TTableDestOptions::GetTableFieldNames() const
{
    return FDBTableStruct->AllFieldNames;
}
