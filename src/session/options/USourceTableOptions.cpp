/*
 * Persists the source table name in a session section and tells whether two table choices match.
 * Only SourceTable is written and read here; Schema and ShowViews are compared but filled in by
 * the owning source item.
 */
#include "session/options/USourceTableOptions.h"

#include "app/UMyIniFile.h"
#include "session/options/USessionIni.h"

void TSourceTableOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    TMyIniFile(FileName).WriteString(Section, QStringLiteral("SourceTable"), SourceTable);
}

void TSourceTableOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    SourceTable = ReadStringOrOlder(TMyIniFile(FileName), Section, QStringLiteral("SourceTable"),
                                    {QStringLiteral("Table")});
}

bool TSourceTableOptions::IsSame(const TDataConvertModel *Other) const
{
    // A null pointer or an object of another type is never the same; otherwise the table, the
    // schema and the view flag must all be equal.
    const auto *other = dynamic_cast<const TSourceTableOptions *>(Other);
    return other != nullptr && SourceTable == other->SourceTable && Schema == other->Schema
           && ShowViews == other->ShowViews;
}
