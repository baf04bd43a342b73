/*
 * Drives a field-map grid for one source item and one destination table. CreateView builds the
 * view and makes each destination-field edit redetect that row's date format. ResetAndAutoMap
 * refills the rows from the source columns and the field list from the destination, then proposes
 * a map. SaveOptions and LoadOptions copy the included rows between the grid and the source's
 * column selection plus the destination's field list. GetMapString and SetMapString turn the grid
 * into a delimited string and back. Methods that read the grid return early without a view, except
 * View, AutoMap and the private helpers, which assume CreateView has run.
 */
#include "ui/wizard/UTableFieldMapController.h"

#include "parse/UDateFormatMatcher.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/options/UDestTableOptions.h"
#include "session/options/USourceOptions.h"
#include "session/options/UTableDestOptions.h"
#include "ui/wizard/UFieldAutoMapper.h"
#include "ui/wizard/UFieldMapUIPackage.h"
#include "ui/wizard/UFieldMapView.h"

#include <QCheckBox>
#include <QTableWidget>

namespace {

// GetMapString writes "-1" for true and "0" for false; TextToBool reads these as well as "true".
const QString True = QStringLiteral("-1");
const QString False = QStringLiteral("0");

// Reads "true" in any letter case, or any nonzero integer, as true. For example " -1 " trims to -1
// and gives true, while "yes" or an empty string gives false because toInt fails.
bool TextToBool(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const int value = t.toInt(&number);
    return number && value != 0;
}

} // namespace

void TTableFieldMapController::SetDestOptions(TDestOptions *Options)
{
    TFieldMapController::SetDestOptions(Options);
    // This is null when the options are not a table destination, and CheckValid then accepts
    // without checking an update key.
    FTableDest = dynamic_cast<TTableDestOptions *>(Options);
}

TFieldMapView *TTableFieldMapController::View() const
{
    return static_cast<TFieldMapView *>(FView.get());
}

void TTableFieldMapController::CreateView()
{
    auto view = std::make_unique<TFieldMapView>(TRttiUtil::CastTo<TFieldMapUIPackage>(FUIPackage));
    // Without a session object factory the NULL-if column is not shown.
    const bool nullIf = CurrentSessionObjectFactory != nullptr && CurrentSessionObjectFactory->ShowNullIfColumn();
    TDateFormatMatcher *matcher = FDestOptions != nullptr ? FDestOptions->GetDateFormatMatcher() : nullptr;
    // Without a matcher the format column gets an empty list of choices.
    view->Configure(nullIf, matcher != nullptr ? matcher->GetFormatList() : QStringList());
    // Choosing a destination field for a row redetects that row's date format.
    view->OnDestFieldChanged = [this](int Row) { DetectFormat(Row); };
    FView = std::move(view);
}

void TTableFieldMapController::ResetRows()
{
    View()->ResetRows(FSourceOptions != nullptr ? FSourceOptions->GetColumnNames() : QStringList());
}

void TTableFieldMapController::LoadDestFields()
{
    View()->SetDestFields(FDestOptions != nullptr ? FDestOptions->GetTableFieldNames() : QStringList());
}

bool TTableFieldMapController::ReadyToMap() const
{
    // Needs destination fields, at least one row, and no fewer source columns than rows. For
    // example, 5 columns and 5 rows pass, but 4 columns and 5 rows do not.
    return !View()->GetDestFields().isEmpty() && View()->RowCount() > 0 && FSourceOptions != nullptr
           && FSourceOptions->GetColumnNames().size() >= View()->RowCount();
}

void TTableFieldMapController::ResetAndAutoMap()
{
    // Without a view nothing is reset.
    if (!FView)
        return;
    // Rows come first and destination fields second, so that ReadyToMap sees both.
    ResetRows();
    LoadDestFields();
    if (ReadyToMap())
        AutoMap();
}

void TTableFieldMapController::SourceChanged(QObject *)
{
    ResetAndAutoMap();
}

void TTableFieldMapController::DestChanged(QObject *)
{
    ResetAndAutoMap();
}

void TTableFieldMapController::AutoMap()
{
    TFieldMapView *view = View();
    QStringList names;
    for (int row = 0; row < view->RowCount(); ++row)
        names.append(view->GetSourceName(row));
    // Holds one destination index per row, with -1 for no match; it is read with at() for every
    // row, so Map must return at least RowCount entries.
    const QList<int> fields = TFieldAutoMapper::Map(names, view->GetDestFields());
    for (int row = 0; row < view->RowCount(); ++row) {
        // Each row is cleared to no field, no format, "NULL" as null-if text and an unset flag
        // before its proposed field is set.
        view->ShowItem(row, {QString(), QString(), QStringLiteral("NULL"), false});
        view->SetDestField(row, fields.at(row));
        // Only rows that got a field have a format detected; the others keep the empty format set
        // just above.
        if (fields.at(row) >= 0)
            DetectFormat(row);
    }
}

void TTableFieldMapController::DetectFormat(int Row)
{
    // This is also reached from the grid's field-changed callback, so the view and options are
    // checked on every call.
    if (!FView || FDestOptions == nullptr || FSourceOptions == nullptr)
        return;
    TDateFormatMatcher *matcher = FDestOptions->GetDateFormatMatcher();
    const QString field = View()->GetDestFieldName(Row);
    QString format;
    // No matcher or no field leaves the format empty, and the empty format is still written so it
    // clears the previous one.
    if (matcher != nullptr && !field.isEmpty())
        format = matcher->MatchFormat(field, Row, FSourceOptions->GetPreviewRows());
    View()->SetFormat(Row, format);
}

void TTableFieldMapController::SaveOptions()
{
    if (!FView || FSourceOptions == nullptr || FDestOptions == nullptr)
        return;
    auto *package = TRttiUtil::CastTo<TFieldMapUIPackage>(FUIPackage);
    // A package without the Map Columns box always maps columns.
    FSourceOptions->MapColumns = package->cbMapColumns == nullptr || package->cbMapColumns->isChecked();
    // With mapping off, the previous column selection and destination fields are left as they
    // were.
    if (!FSourceOptions->MapColumns)
        return;
    // Both lists are rebuilt from scratch: each included row adds its column index and its grid
    // item, in row order, and excluded rows leave no trace.
    FSourceOptions->ClearColumnSelection();
    FDestOptions->ClearFields();
    TFieldMapView *view = View();
    for (int row = 0; row < view->RowCount(); ++row) {
        if (!view->IsIncluded(row))
            continue;
        FSourceOptions->SelectColumn(row);
        FDestOptions->AddField(view->GetItem(row));
    }
}

void TTableFieldMapController::LoadOptions()
{
    if (!FView || FSourceOptions == nullptr || FDestOptions == nullptr)
        return;
    auto *package = TRttiUtil::CastTo<TFieldMapUIPackage>(FUIPackage);
    if (package->cbMapColumns != nullptr) {
        // Events are off while the box is set, so the load does not reach OnChange as a user edit.
        TEventsDisabler quiet(*FView);
        package->cbMapColumns->setChecked(FSourceOptions->MapColumns);
        // With the box present and mapping off, the grid is left unfilled; without the box the
        // grid is always loaded.
        if (!FSourceOptions->MapColumns)
            return;
    }
    ResetRows();
    LoadDestFields();
    TFieldMapView *view = View();
    // An empty selection means every row is included.
    const bool selection = !FSourceOptions->GetSelectedColumns().isEmpty();
    int mapped = 0;
    // Saved fields go in order to the included rows. For example, with columns 0 and 2 selected
    // and two saved fields, row 0 gets field 0, row 1 is excluded with no field, and row 2 gets
    // field 1.
    for (int row = 0; row < view->RowCount(); ++row) {
        if (selection && !FSourceOptions->IsColumnSelected(row)) {
            view->SetIncluded(row, false);
            view->SetDestField(row, -1);
            continue;
        }
        view->SetIncluded(row, true);
        // Included rows beyond the saved field count stay included but keep whatever ResetRows
        // gave them.
        if (mapped < FDestOptions->GetFieldCount()) {
            view->ShowItem(row, {FDestOptions->GetFieldName(mapped), FDestOptions->GetDateFormat(mapped),
                                 FDestOptions->GetNullIf(mapped), FDestOptions->IsMarked(mapped)});
            ++mapped;
        }
    }
}

bool TTableFieldMapController::CheckValid()
{
    if (!FView || FTableDest == nullptr)
        return true;
    const QString key = FTableDest->GetUpdateKey();
    // The key matters only for load types that TDestTableOptions::UsesKey accepts.
    if (key.isEmpty() || !TDestTableOptions::UsesKey(FTableDest->GetLoadType()))
        return true;
    TFieldMapView *view = View();
    for (int row = 0; row < view->RowCount(); ++row) {
        // One included row whose field name equals the key exactly is enough.
        if (view->IsIncluded(row) && view->GetDestFieldName(row) == key)
            return true;
    }
    TDataConvertView::ShowMessage(TRttiUtil::CastTo<TFieldMapUIPackage>(FUIPackage)->grdFields,
                                  QStringLiteral("Please check Update Key: ") + key);
    return false;
}

QString TTableFieldMapController::GetMapString() const
{
    if (!FView)
        return QString();
    TFieldMapView *view = View();
    QStringList entries;
    for (int row = 0; row < view->RowCount(); ++row) {
        // For example, an included row mapping id to ID, with no format and an unset flag, gives
        // "-1;id;ID;;0".
        entries.append(QStringList{view->IsIncluded(row) ? True : False, view->GetSourceName(row),
                                   view->GetDestFieldName(row), view->GetFormat(row),
                                   view->GetFlag(row) ? True : False}
                           .join(QLatin1Char(';')));
    }
    // No rows give an empty string, which SetMapString reads back as zero rows.
    return entries.join(QLatin1Char('|'));
}

void TTableFieldMapController::SetMapString(const QString &Text)
{
    if (!FView)
        return;
    TFieldMapView *view = View();
    // The fields are named against the destination's table now chosen, not the list the grid
    // last showed (another table's, when the same dialog served another row before).
    LoadDestFields();
    // An empty text yields no rows, rather than the one empty entry that split would return.
    const QStringList entries = Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('|'));
    view->SetRowCount(0);
    view->SetRowCount(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        // Missing values read as empty. For example, "0;a" gives an excluded row with source a, no
        // field, no format and an unset flag.
        const QStringList values = entries.at(row).split(QLatin1Char(';'));
        view->SetIncluded(row, TextToBool(values.value(0)));
        view->SetSourceName(row, values.value(1));
        view->SetDestFieldName(row, values.value(2));
        view->SetFormat(row, values.size() >= 4 ? values.at(3) : QString());
        // The flag is set only when a fifth value exists and reads as true.
        view->SetFlag(row, values.size() >= 5 && TextToBool(values.at(4)));
    }
}
