/*
 * Drives the column map grid, one row per source column, with cells created on first access and
 * read or written through typed getters and setters. The destination field is kept as text in the
 * grid and turned into an index by a lookup in the list from SetDestFields that ignores letter
 * case, so that list must be set before destination cells are read or written. The destination
 * texts last written by code are remembered so that, when the grid reports some change, only the
 * rows the user re-mapped are passed to OnDestFieldChanged.
 */
#include "ui/wizard/UFieldMapView.h"

#include "ui/wizard/UFieldAutoMapper.h"
#include "ui/wizard/UFieldMapUIPackage.h"
#include "ui/wizard/UGridComboDelegate.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Every row gets this NULLIF text when the rows are reset.
const QString DefaultNullIf = QStringLiteral("NULL");
// The hidden per-field flag of the destination options rides on the source cell.
constexpr int FlagRole = Qt::UserRole + 1;

} // namespace

TFieldMapView::TFieldMapView(TFieldMapUIPackage *Package) : FPackage(Package)
{
    QTableWidget *grid = FPackage->grdFields;
    // Five columns, clmInclude through clmNullIf; only the Include column sizes to its check box,
    // and the others share the remaining width.
    grid->setColumnCount(5);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(clmInclude, QHeaderView::ResizeToContents);
    // The list starts with an empty entry so the user can pick no field; it is built each time an
    // editor opens, so a later SetDestFields is reflected.
    grid->setItemDelegateForColumn(clmDest, new TGridComboDelegate([this] { return QStringList{QString()} + FDestFields; },
                                                                   false, grid));
    // Editable, so a format outside FFormats can be typed.
    grid->setItemDelegateForColumn(clmFormat, new TGridComboDelegate([this] { return FFormats; }, true, grid));
    // Any cell change, an Include check as well, goes through UserChangedCell.
    RegisterEvent(grid, &QTableWidget::itemChanged, QStringLiteral("OnSetEditText"),
                  [this](QObject *) { UserChangedCell(); });
    RegisterEvent(FPackage->btnSelectAll, &QPushButton::clicked, QStringLiteral("OnClick"),
                  [this](QObject *) { SelectAll(true); });
    RegisterEvent(FPackage->btnSelectNone, &QPushButton::clicked, QStringLiteral("OnClick"),
                  [this](QObject *) { SelectAll(false); });
}

void TFieldMapView::Configure(bool ShowNullIf, const QStringList &Formats)
{
    FFormats = Formats;
    QTableWidget *grid = FPackage->grdFields;
    grid->setColumnHidden(clmNullIf, !ShowNullIf);
    grid->setColumnHidden(clmFormat, Formats.isEmpty());
}

void TFieldMapView::SetDestFields(const QStringList &Fields)
{
    FDestFields = Fields;
}

int TFieldMapView::RowCount() const
{
    return FPackage->grdFields->rowCount();
}

// Creates a missing cell on demand, so getters can read rows whose cells were never set. Include
// cells are checkable and source cells read only; the other columns keep the default flags and so
// stay editable.
QTableWidgetItem *TFieldMapView::Cell(int Row, int Column) const
{
    QTableWidget *grid = FPackage->grdFields;
    QTableWidgetItem *item = grid->item(Row, Column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        if (Column == clmInclude)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        else if (Column == clmSource)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(Row, Column, item);
    }
    return item;
}

void TFieldMapView::SetRowCount(int Count)
{
    TEventsDisabler quiet(*this);
    QTableWidget *grid = FPackage->grdFields;
    // Only rows beyond the old count are filled; existing rows keep their values, and a smaller
    // Count just drops the tail rows.
    const int before = grid->rowCount();
    grid->setRowCount(Count);
    for (int row = before; row < Count; ++row) {
        for (int column = clmInclude; column <= clmNullIf; ++column)
            Cell(row, column);
        Cell(row, clmInclude)->setCheckState(Qt::Unchecked);
    }
    // Re-reads the destination texts for the new row set, so the next user edit is compared with
    // what is now shown.
    RememberDestFields();
}

void TFieldMapView::ResetRows(const QStringList &SourceNames)
{
    TEventsDisabler quiet(*this);
    // Emptying first makes SetRowCount recreate every row, so no value of an earlier map survives.
    FPackage->grdFields->setRowCount(0);
    SetRowCount(SourceNames.size());
    for (int row = 0; row < SourceNames.size(); ++row) {
        SetIncluded(row, true);
        SetSourceName(row, SourceNames.at(row));
        SetNullIf(row, DefaultNullIf);
    }
    RememberDestFields();
}

bool TFieldMapView::IsIncluded(int Row) const
{
    return Cell(Row, clmInclude)->checkState() == Qt::Checked;
}

void TFieldMapView::SetIncluded(int Row, bool On)
{
    TEventsDisabler quiet(*this);
    Cell(Row, clmInclude)->setCheckState(On ? Qt::Checked : Qt::Unchecked);
}

QString TFieldMapView::GetSourceName(int Row) const
{
    return Cell(Row, clmSource)->text();
}

void TFieldMapView::SetSourceName(int Row, const QString &Name)
{
    TEventsDisabler quiet(*this);
    Cell(Row, clmSource)->setText(Name);
}

int TFieldMapView::GetDestField(int Row) const
{
    // Text that is not in the field list gives -1.
    return TFieldAutoMapper::IndexOf(FDestFields, Cell(Row, clmDest)->text());
}

QString TFieldMapView::GetDestFieldName(int Row) const
{
    const int field = GetDestField(Row);
    // Returns the list's own spelling, which may differ in letter case from the cell's text.
    return field >= 0 ? FDestFields.at(field) : QString();
}

void TFieldMapView::SetDestField(int Row, int Field)
{
    TEventsDisabler quiet(*this);
    // An index outside the list clears the cell, which then reads back as no field.
    Cell(Row, clmDest)->setText(Field >= 0 && Field < FDestFields.size() ? FDestFields.at(Field) : QString());
    // The value written by code becomes the remembered one, so UserChangedCell does not report it
    // as the user's re-mapping.
    RememberDestFields();
}

void TFieldMapView::SetDestFieldName(int Row, const QString &Name)
{
    // A name absent from the list gives -1 and so clears the cell.
    SetDestField(Row, TFieldAutoMapper::IndexOf(FDestFields, Name));
}

QString TFieldMapView::GetFormat(int Row) const
{
    return Cell(Row, clmFormat)->text();
}

void TFieldMapView::SetFormat(int Row, const QString &Format)
{
    TEventsDisabler quiet(*this);
    Cell(Row, clmFormat)->setText(Format);
}

QString TFieldMapView::GetNullIf(int Row) const
{
    return Cell(Row, clmNullIf)->text();
}

void TFieldMapView::SetNullIf(int Row, const QString &Text)
{
    TEventsDisabler quiet(*this);
    Cell(Row, clmNullIf)->setText(Text);
}

bool TFieldMapView::GetFlag(int Row) const
{
    return Cell(Row, clmSource)->data(FlagRole).toBool();
}

void TFieldMapView::SetFlag(int Row, bool On)
{
    TEventsDisabler quiet(*this);
    // Kept as item data on the read-only source cell, so no visible column shows or edits it.
    Cell(Row, clmSource)->setData(FlagRole, On);
}

TDestItemInfo TFieldMapView::GetItem(int Row) const
{
    return {GetDestFieldName(Row), GetFormat(Row), GetNullIf(Row), GetFlag(Row)};
}

void TFieldMapView::ShowItem(int Row, const TDestItemInfo &Item)
{
    SetDestFieldName(Row, Item.FieldName);
    SetFormat(Row, Item.DateFormat);
    SetNullIf(Row, Item.NullIf);
    SetFlag(Row, Item.Marked);
}

void TFieldMapView::SelectRow(int Row)
{
    QTableWidget *grid = FPackage->grdFields;
    grid->setCurrentCell(Row, clmSource);
    grid->selectRow(Row);
    grid->setFocus();
}

void TFieldMapView::SelectAll(bool On)
{
    // Each row is set under its own disabler; the change is reported once, after the loop.
    for (int row = 0; row < RowCount(); ++row)
        SetIncluded(row, On);
    DoChange(FPackage->grdFields);
}

void TFieldMapView::RememberDestFields()
{
    // Reads items directly instead of through Cell, so remembering never creates cells; a missing
    // cell counts as empty text.
    FShownDestFields.clear();
    for (int row = 0; row < RowCount(); ++row)
        FShownDestFields.append(FPackage->grdFields->item(row, clmDest) != nullptr
                                    ? FPackage->grdFields->item(row, clmDest)->text()
                                    : QString());
}

void TFieldMapView::UserChangedCell()
{
    // The grid says only that some cell changed: rows whose field differs from what was last
    // shown are the ones the user re-mapped.
    QList<int> remapped;
    // Example: remembered ["", "ID"] with the grid now showing "NAME" and "ID" gives remapped =
    // [0]; a row past the remembered list is compared with empty text.
    for (int row = 0; row < RowCount(); ++row) {
        const QString shown = row < FShownDestFields.size() ? FShownDestFields.at(row) : QString();
        if (Cell(row, clmDest)->text() != shown)
            remapped.append(row);
    }
    // Remembered before the callbacks run, so a further cell change they cause is compared with
    // current texts and does not report these rows again.
    RememberDestFields();
    if (OnDestFieldChanged) {
        for (int row : remapped)
            OnDestFieldChanged(row);
    }
    // Reported even when no destination changed, as after an Include check or a NULLIF edit.
    DoChange(FPackage->grdFields);
}

bool TFieldMapView::Validate()
{
    QTableWidget *grid = FPackage->grdFields;
    // With the optional map-columns box present and unchecked, the map passes without any check.
    if (FPackage->cbMapColumns != nullptr && !FPackage->cbMapColumns->isChecked())
        return true;
    bool anyIncluded = false;
    // The loop stops at the first included row.
    for (int row = 0; row < RowCount() && !anyIncluded; ++row)
        anyIncluded = IsIncluded(row);
    if (!anyIncluded) {
        ShowMessage(grid, QStringLiteral("please select table fields."));
        return false;
    }
    for (int row = 0; row < RowCount(); ++row) {
        // An included row whose text matches no listed field fails here, before duplicates are
        // looked for.
        if (IsIncluded(row) && GetDestField(row) < 0) {
            SelectRow(row);
            ShowMessage(grid, QStringLiteral("please config field #") + QString::number(row + 1));
            return false;
        }
    }
    // Pairs compare the list's spellings, so "id" and "ID" count as one field; e.g. rows 1 and 3
    // both on ID select row 3 and report "field #3 should not same as field #1".
    for (int i = 0; i < RowCount(); ++i) {
        if (!IsIncluded(i))
            continue;
        for (int j = i + 1; j < RowCount(); ++j) {
            if (IsIncluded(j) && GetDestFieldName(j) == GetDestFieldName(i)) {
                SelectRow(j);
                ShowMessage(grid, QStringLiteral("field #") + QString::number(j + 1) + QStringLiteral(" should not same as field #")
                                      + QString::number(i + 1) + QStringLiteral(" please change it."));
                return false;
            }
        }
    }
    return true;
}
