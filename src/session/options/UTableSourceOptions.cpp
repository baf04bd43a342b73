/*
 * Describes a source item that reads one table of the source database. It combines the schema
 * options, the table options and a table structure, and keeps the table options' Schema equal to
 * SourceSchema. The structure is owned through the base's FTableStruct and also reached through a
 * typed pointer for database work. BuildTableStruct fills that structure from the database,
 * restricted to the chosen columns. The select and preview SQL are built from the same qualified,
 * quoted table name.
 */
#include "session/options/UTableSourceOptions.h"

#include "app/UDBConvertApp.h"
#include "app/UMyIniFile.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/UDBTableStruct.h"
#include "session/options/USessionIni.h"
#include "session/options/USourcePreview.h"
#include "session/options/USourceSchemaOptions.h"
#include "session/options/USourceTableOptions.h"

TTableSourceOptions::TTableSourceOptions()
    : TTableSourceOptions(SourceDBObjectFactory)
{
}

TTableSourceOptions::TTableSourceOptions(TDBObjectFactory *Factory)
    : FFactory(Factory)
    , FSchemaOptions(std::make_unique<TSourceSchemaOptions>(Factory))
    , FTableOptions(std::make_unique<TSourceTableOptions>())
{
    auto dbStruct = std::make_unique<TDBTableStruct>();
    if (FFactory != nullptr)
        dbStruct->SetFactory(FFactory);
    // The typed pointer is taken before the move; it stays valid because the base member now owns
    // the same object.
    FDBTableStruct = dbStruct.get();
    FTableStruct = std::move(dbStruct);
    // Starts the table options with the same schema as the schema options.
    FTableOptions->Schema = FSchemaOptions->SourceSchema;
}

TTableSourceOptions::~TTableSourceOptions() = default;

void TTableSourceOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TSourceOptions::SaveToFile(FileName, Section);
    FSchemaOptions->SaveToFile(FileName, Section);
    FTableOptions->SaveToFile(FileName, Section);
    // Stored as the names of the selected columns, which is the form LoadFromFile reads back for
    // unload sections.
    StringList fields(GetSelectedColumnNames());
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("SelectedFields"), fields.commaText());
}

void TTableSourceOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    // The base part loads first, then both option parts; the setters below then spread the loaded
    // values to the item's name, title and schema.
    TSourceOptions::LoadFromFile(FileName, Section);
    FSchemaOptions->LoadFromFile(FileName, Section);
    FTableOptions->LoadFromFile(FileName, Section);
    // Goes through SetSchema, so the schema's objects are refreshed only when the loaded schema
    // differs from the current one.
    SetSchema(FSchemaOptions->SourceSchema);
    SetTable(FTableOptions->SourceTable);
    // The view flag lives in the schema options and is copied into the table options, which
    // compare it.
    FTableOptions->ShowViews = FSchemaOptions->ShowViews;
    // Cleared for every section, so loading a non-unload section leaves no names from before.
    FSelectedFields.clear();
    // Only unload sessions stored field names; every other kind stores column indexes.
    if (Section.compare(QLatin1String("unload"), Qt::CaseInsensitive) == 0) {
        FSelectedFields.setCommaText(ReadStringOrOlder(TMyIniFile(FileName), Section,
                                                       QStringLiteral("SelectedFields"),
                                                       {QStringLiteral("UnloadFields")}));
    }
}

bool TTableSourceOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TTableSourceOptions *>(Other);
    // Matches only another table source whose base options, schema options and table options all
    // compare equal.
    return other != nullptr && TSourceOptions::IsSame(Other)
           && FSchemaOptions->IsSame(other->FSchemaOptions.get())
           && FTableOptions->IsSame(other->FTableOptions.get());
}

QString TTableSourceOptions::GetDebugInfo() const
{
    const StringList types = FTableStruct->GetFieldTypeNames();
    return TSourceOptions::GetDebugInfo() + QStringLiteral("\r\nSource Field Types:\r\n")
           + types.text() + QStringLiteral("\r\nSource Field DB Type:\r\n")
           + FTableStruct->FieldDBTypes.text();
}

void TTableSourceOptions::BuildTableStruct()
{
    FDBTableStruct->Clear();
    FDBTableStruct->Schema = GetSchema();
    FDBTableStruct->TableName = GetTable();
    // The schema and table are set before the factory is required.
    RequireFactory(FFactory, QStringLiteral("source"));
    FDBTableStruct->FillStruct();
    // With no columns chosen the structure keeps every field of the table.
    if (!FColumnNames.isEmpty())
        FDBTableStruct->SetFields(FieldList());
}

QString TTableSourceOptions::GetDescription() const
{
    return DescribeTableItem(FFactory, GetSchema(), GetTable());
}

QString TTableSourceOptions::GetItemName() const
{
    return GetTable().trimmed();
}

bool TTableSourceOptions::HasSource() const
{
    // A table name of only spaces counts as no source.
    return !GetTable().trimmed().isEmpty();
}

void TTableSourceOptions::SetItemName(const QString &Name)
{
    SetTable(Name);
}

QString TTableSourceOptions::GetSchema() const
{
    return FSchemaOptions->SourceSchema;
}

void TTableSourceOptions::SetSchema(const QString &Name)
{
    // The refresh runs only when the schema actually changes, while the table options' Schema is
    // set every time.
    if (FSchemaOptions->SourceSchema != Name) {
        FSchemaOptions->SourceSchema = Name;
        FSchemaOptions->RefreshObjects();
    }
    FTableOptions->Schema = Name;
}

QString TTableSourceOptions::GetTable() const
{
    return FTableOptions->SourceTable;
}

void TTableSourceOptions::SetTable(const QString &Name)
{
    FTableOptions->SourceTable = Name;
    ItemName = Name;
    ItemTitle = Name;
}

QString TTableSourceOptions::GetDBType() const
{
    // Empty when no factory is bound.
    return FFactory != nullptr ? FFactory->GetDBTypeName() : QString();
}

QString TTableSourceOptions::QualifiedTableName() const
{
    const TDBHelper *helper = RequireFactory(FFactory, QStringLiteral("source"))->GetDictionary()->GetHelper();
    // The name as it is: " lead" is not the table "lead".
    QString name = helper->QuoteName(GetTable());
    // The schema is trimmed but the table is not. Example: schema " dbo" and table "Orders" give
    // the quoted dbo, a dot, then the quoted Orders; a blank schema leaves the table alone.
    if (!GetSchema().trimmed().isEmpty())
        name = helper->QuoteName(GetSchema().trimmed()) + QLatin1Char('.') + name;
    return name;
}

QStringList TTableSourceOptions::FieldList() const
{
    // Names from an older unload session win; otherwise the selected columns are used, for example
    // A and C when columns 0 and 2 of A, B, C are selected.
    return FSelectedFields.isEmpty() ? GetSelectedColumnNames() : FSelectedFields.toQStringList();
}

QString TTableSourceOptions::GetSelectSql() const
{
    const TDBHelper *helper = RequireFactory(FFactory, QStringLiteral("source"))->GetDictionary()->GetHelper();
    QStringList quoted;
    for (const QString &field : FieldList())
        quoted.append(helper->QuoteName(field));
    return QStringLiteral("select ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" from ")
           + QualifiedTableName();
}

QString TTableSourceOptions::GetPreviewSql() const
{
    // Reads every column whatever is selected.
    return QStringLiteral("select * from ") + QualifiedTableName();
}

void TTableSourceOptions::ReadPreview(const QString &Sql, QStringList &Names, QList<QStringList> &Rows)
{
    // At most PreviewRowCount rows are read through the bound factory.
    ReadDBPreview(FFactory, Sql, PreviewRowCount, Names, Rows);
}
