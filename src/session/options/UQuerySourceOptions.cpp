/*
 * Source item that reads the result of SQL text. The text is held in a query options object.
 * Column names and types come from running the reader form of that text through a database table
 * structure bound to the factory, and previews run the same statement. The item's name and title
 * are both fixed to "Data", and setting the name does nothing. Saving, loading and comparing cover
 * the base keys first, then the query options.
 */
#include "session/options/UQuerySourceOptions.h"

#include "app/UDBConvertApp.h"
#include "db/UDBTableStruct.h"
#include "session/options/USourcePreview.h"
#include "session/options/USourceQueryOptions.h"

namespace {
const QString kQueryItemName = QStringLiteral("Data");
// A text of up to 84 characters is shown whole. A longer one is cut to 80 characters and gets "
// ..." appended, so a cut description is also 84 characters.
constexpr int kLongestFullDescription = 84;
constexpr int kDescriptionPrefix = 80;
} // namespace

TQuerySourceOptions::TQuerySourceOptions()
    : TQuerySourceOptions(SourceDBObjectFactory)
{
}

TQuerySourceOptions::TQuerySourceOptions(TDBObjectFactory *Factory)
    : FFactory(Factory)
    , FQueryOptions(std::make_unique<TSourceQueryOptions>())
{
    ItemName = kQueryItemName;
    ItemTitle = kQueryItemName;
    // FDBTableStruct keeps a typed pointer to the object that FTableStruct comes to own. Moving
    // the unique_ptr leaves that raw pointer valid.
    auto dbStruct = std::make_unique<TDBTableStruct>();
    // Without a factory, the structure is left unbound.
    if (FFactory != nullptr)
        dbStruct->SetFactory(FFactory);
    FDBTableStruct = dbStruct.get();
    FTableStruct = std::move(dbStruct);
}

TQuerySourceOptions::~TQuerySourceOptions() = default;

void TQuerySourceOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TSourceOptions::SaveToFile(FileName, Section);
    FQueryOptions->SaveToFile(FileName, Section);
}

void TQuerySourceOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    TSourceOptions::LoadFromFile(FileName, Section);
    FQueryOptions->LoadFromFile(FileName, Section);
}

bool TQuerySourceOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TQuerySourceOptions *>(Other);
    return other != nullptr && TSourceOptions::IsSame(Other)
           && FQueryOptions->IsSame(other->FQueryOptions.get());
}

QString TQuerySourceOptions::GetDebugInfo() const
{
    return TSourceOptions::GetDebugInfo() + QStringLiteral("\r\nSource Field Types:\r\n")
           + FTableStruct->GetFieldTypeNames().text();
}

void TQuerySourceOptions::BuildTableStruct()
{
    RequireFactory(FFactory, QStringLiteral("source"));
    // Emptied before filling, so the structure holds only the current statement's columns.
    FDBTableStruct->Clear();
    FDBTableStruct->FillStructFromQuery(GetReaderSql());
}

QString TQuerySourceOptions::GetDescription() const
{
    const QString sql = GetSql();
    // For example, a 100-character text gives its first 80 characters plus " ...".
    if (sql.length() <= kLongestFullDescription)
        return sql;
    return sql.left(kDescriptionPrefix) + QStringLiteral(" ...");
}

QString TQuerySourceOptions::GetItemName() const
{
    return ItemName;
}

bool TQuerySourceOptions::HasSource() const
{
    // Text that is only whitespace, or a lone ";", counts as no source.
    return !GetReaderSql().isEmpty();
}

// A query item is always called "Data"; its name is not the user's to change.
void TQuerySourceOptions::SetItemName(const QString &) {}

QString TQuerySourceOptions::GetSql() const
{
    return FQueryOptions->Sql;
}

void TQuerySourceOptions::SetSql(const QString &Sql)
{
    FQueryOptions->Sql = Sql;
}

QString TQuerySourceOptions::GetReaderSql() const
{
    QString sql = GetSql().trimmed();
    // Only one trailing semicolon is removed: "SELECT 1;;" becomes "SELECT 1;".
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

QString TQuerySourceOptions::GetPreviewSql() const
{
    return GetReaderSql();
}

void TQuerySourceOptions::ReadPreview(const QString &Sql, QStringList &Names, QList<QStringList> &Rows)
{
    // Reads at most PreviewRowCount rows through the bound factory.
    ReadDBPreview(FFactory, Sql, PreviewRowCount, Names, Rows);
}
