/*
 * Base of a source item's options: it keeps the ordered column selection and MapColumns, which are
 * saved to and loaded from the session file. In memory the selection holds 0-based indexes; in the
 * file it holds 1-based numbers joined by "|". AfterLoad asks the subclass for the preview
 * statement and fills column names and preview rows. There are then two paths. Refresh, the wizard
 * path, repairs a bad selection by clearing it and selecting all. PrepareColumnSelection, the run
 * path, raises instead. BuildTableStruct turns the selection into field names of the table
 * structure.
 */
#include "session/options/USourceOptions.h"

#include "app/UMyIniFile.h"
#include "db/UTableStruct.h"
#include "util/Exception.h"

namespace {
const QString kColumnsKey = QStringLiteral("Columns");
const QString kMapColumnsKey = QStringLiteral("MapColumns");
}

TSourceOptions::TSourceOptions()
    : FTableStruct(std::make_unique<TTableStruct>())
{
}

TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::SaveToFile(const QString &FileName, const QString &Section) const
{
    // Stored 1-based, so that an unselected file never reads as column 0.
    QStringList columns;
    // Example: selection [0, 2] is written as "1|3".
    for (int index : FSelectedColumns)
        columns.append(QString::number(index + 1));
    TMyIniFile ini(FileName);
    ini.WriteString(Section, kColumnsKey, columns.join(QLatin1Char('|')));
    ini.WriteBool(Section, kMapColumnsKey, MapColumns);
}

void TSourceOptions::LoadFromFile(const QString &FileName, const QString &Section)
{
    const TMyIniFile ini(FileName);
    FSelectedColumns.clear();
    const QString columns = ini.ReadString(Section, kColumnsKey, QString());
    // Empty parts are skipped, so an empty value gives an empty selection and "1||3" gives [0, 2].
    for (const QString &part : columns.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Surrounding spaces are allowed, so " 2 " reads as column 2.
        const int number = part.trimmed().toInt(&ok);
        // Numbers are 1-based. A part that is no column number cannot be honoured, and passing
        // over it would quietly shift or drop a column of the conversion; numbers that lie beyond
        // the columns are checked before a run, when the columns are known.
        if (!ok || number < 1)
            throw ini.InvalidValue(Section, kColumnsKey, columns,
                                   QStringLiteral("a list of column numbers (whole numbers from 1, joined by \"|\")"));
        FSelectedColumns.append(number - 1);
    }
    MapColumns = ini.RequireBool(Section, kMapColumnsKey, false);
}

bool TSourceOptions::IsSame(const TDataConvertModel *Other) const
{
    const auto *other = dynamic_cast<const TSourceOptions *>(Other);
    // QList equality, so the same columns in another order count as different.
    return other != nullptr && FSelectedColumns == other->FSelectedColumns
           && MapColumns == other->MapColumns;
}

void TSourceOptions::AfterLoad()
{
    // Everything derived is cleared first, so a source without a table or SQL text ends with no
    // columns, rows or fields.
    FColumnNames.clear();
    FPreviewRows.clear();
    FTableStruct->Clear();
    if (!HasSource())
        return;
    ReadPreview(GetPreviewSql(), FColumnNames, FPreviewRows);
}

QString TSourceOptions::GetDebugInfo() const
{
    return TDataConvertModel::GetDebugInfo() + QStringLiteral("\r\nSource:") + GetDescription();
}

void TSourceOptions::BuildTableStruct()
{
    // Indexes outside the column names are dropped here rather than raising.
    FTableStruct->SetFields(GetSelectedColumnNames());
}

void TSourceOptions::CheckColumnSelection()
{
    for (int index : FSelectedColumns) {
        // One out-of-range index discards the whole selection, not just that entry.
        if (index >= FColumnNames.count()) {
            FSelectedColumns.clear();
            return;
        }
    }
}

bool TSourceOptions::IsAvailable() const
{
    return true;
}

void TSourceOptions::BeforeRefresh() {}

void TSourceOptions::RefreshTableStruct()
{
    BuildTableStruct();
}

void TSourceOptions::Refresh()
{
    // Order matters: AfterLoad re-reads the column names, which CheckColumnSelection and
    // SelectAllColumns both depend on, and the structure is built last from the result.
    BeforeRefresh();
    AfterLoad();
    CheckColumnSelection();
    if (FSelectedColumns.isEmpty())
        SelectAllColumns();
    BuildTableStruct();
}

void TSourceOptions::PrepareColumnSelection(int WrittenFieldCount)
{
    const int columnCount = FColumnNames.count();
    const QString item = QLatin1Char('"') + GetItemName() + QLatin1Char('"');
    // Example: selection [0, 5] against 3 columns raises for column 6 of 3.
    for (int index : FSelectedColumns) {
        if (index >= columnCount) {
            throw Exception(QStringLiteral("Columns names column %1, beyond the %2 columns of %3: the destination fields "
                                           "take the columns in the order the session lists them, and no other column "
                                           "may take that column's field")
                                .arg(index + 1)
                                .arg(columnCount)
                                .arg(item));
        }
    }
    if (!FSelectedColumns.isEmpty())
        return;
    // Example: with an empty selection, 4 columns and 3 written fields, this raises; with
    // WrittenFieldCount 0 or 4 it selects all 4 columns.
    if (WrittenFieldCount > 0 && WrittenFieldCount != columnCount) {
        throw Exception(QStringLiteral("Columns selects no column of %1, so every column would be read, and its %2 "
                                       "columns do not line up with the %3 fields the destination writes")
                            .arg(item)
                            .arg(columnCount)
                            .arg(WrittenFieldCount));
    }
    SelectAllColumns();
    // A structure already built follows the selection; one not built is built by whoever needs it.
    if (!FTableStruct->FieldNames.isEmpty())
        BuildTableStruct();
}

QStringList TSourceOptions::GetSelectedColumnNames() const
{
    QStringList names;
    for (int index : FSelectedColumns) {
        // Guards both ends, so a negative index is also skipped.
        if (index >= 0 && index < FColumnNames.count())
            names.append(FColumnNames.at(index));
    }
    return names;
}

void TSourceOptions::SelectAllColumns()
{
    FSelectedColumns.clear();
    for (int index = 0; index < FColumnNames.count(); ++index)
        FSelectedColumns.append(index);
}

bool TSourceOptions::IsAllColumnsSelected() const
{
    // Compares counts only, not which indexes are selected.
    return FSelectedColumns.count() == FColumnNames.count();
}

bool TSourceOptions::IsColumnSelected(int Index) const
{
    return FSelectedColumns.contains(Index);
}

int TSourceOptions::IndexOfSelectedColumn(int Index) const
{
    // QList::indexOf returns -1 when Index is not selected; the cast narrows its qsizetype to int.
    return static_cast<int>(FSelectedColumns.indexOf(Index));
}

void TSourceOptions::SelectColumn(int Index)
{
    // No range or duplicate check; ranges are checked later by CheckColumnSelection or
    // PrepareColumnSelection.
    FSelectedColumns.append(Index);
}

void TSourceOptions::ClearColumnSelection()
{
    FSelectedColumns.clear();
}
