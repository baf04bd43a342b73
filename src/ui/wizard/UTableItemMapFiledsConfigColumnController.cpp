/*
 * Keeps one column-map string per source table in the destination column options, keyed by source
 * name. GetMapper builds a single field-map controller and dialog on first use and keeps them.
 * Before each use, SelectTables makes the row's source and destination tables the current items of
 * the set options. MapRow stores a fresh automatic map. EditRow opens the dialog with the stored
 * map or a fresh one and stores the result. CheckValid requires a complete stored map for every
 * included row with an existing table.
 */
#include "ui/wizard/UTableItemMapFiledsConfigColumnController.h"

#include "session/options/UItemMapItem.h"
#include "session/options/UNItemDestSetOptions.h"
#include "session/options/UNItemSourceSetOptions.h"
#include "session/options/UNToNItemMapOptions.h"
#include "session/options/UReferableItems.h"
#include "session/options/UTableItemMapDestColumnOptions.h"
#include "ui/wizard/UFieldsMapper.h"
#include "ui/wizard/UItemMapView.h"
#include "ui/wizard/UTableFieldMapController.h"

#include <QWidget>

// These are defined here, where both owned types are complete, because the unique_ptr members need
// complete types to be destroyed.
TTableItemMapFiledsConfigColumnController::TTableItemMapFiledsConfigColumnController() = default;
TTableItemMapFiledsConfigColumnController::~TTableItemMapFiledsConfigColumnController() = default;

void TTableItemMapFiledsConfigColumnController::Bind(TItemMapView *View, TNToNItemMapOptions *Options)
{
    FGrid = View;
    FItemMap = Options;
    View->OnFieldsClick = [this](int Row) { EditRow(Row); };
}

TTableItemMapDestColumnOptions *TTableItemMapFiledsConfigColumnController::DestColumn() const
{
    return FItemMap != nullptr ? dynamic_cast<TTableItemMapDestColumnOptions *>(FItemMap->GetDestColumnOptions()) : nullptr;
}

TFieldsMapper *TTableItemMapFiledsConfigColumnController::GetMapper()
{
    if (!FMapper) {
        // The dialog's parent is the grid's window when a grid is bound.
        FMapper = std::make_unique<TFieldsMapper>(FGrid != nullptr ? FGrid->Grid()->window() : nullptr);
        FFieldMap = std::make_unique<TTableFieldMapController>();
        // The set options' current items are handed over once, when the mapper is first built.
        FFieldMap->SetSourceOptions(FItemMap->GetSourceSetOptions()->GetCurrent());
        FFieldMap->SetDestOptions(FItemMap->GetDestSetOptions()->GetCurrent());
        FMapper->SetController(FFieldMap.get());
    }
    return FMapper.get();
}

bool TTableItemMapFiledsConfigColumnController::HasTable(int Row) const
{
    const QString dest = FGrid->GetDest(Row);
    // A row has a table only when its destination is neither empty nor "To Be Created".
    return !dest.isEmpty() && !TItemMapItem::IsToBeCreated(dest);
}

void TTableItemMapFiledsConfigColumnController::SelectTables(int Row)
{
    auto *sourceSet = dynamic_cast<TNItemSourceSetOptions *>(FItemMap->GetSourceSetOptions());
    if (sourceSet != nullptr)
        sourceSet->SelectItem(sourceSet->IndexOfItem(FGrid->GetSource(Row)));
    FItemMap->GetDestSetOptions()->SelectItem(TReferableItems{QStringLiteral("Table"), FGrid->GetDest(Row)});
}

void TTableItemMapFiledsConfigColumnController::MapRow(int Row)
{
    TTableItemMapDestColumnOptions *column = DestColumn();
    if (column == nullptr || !HasTable(Row))
        return;
    // Called only so that FFieldMap exists.
    GetMapper();
    SelectTables(Row);
    FFieldMap->ResetAndAutoMap();
    // Overwrites any map already stored for this source, including edits made in the dialog.
    column->GetFieldsMaps().setValue(FGrid->GetSource(Row), FFieldMap->GetMapString());
}

void TTableItemMapFiledsConfigColumnController::EditRow(int Row)
{
    TTableItemMapDestColumnOptions *column = DestColumn();
    if (FGrid == nullptr || column == nullptr)
        return;
    if (!HasTable(Row)) {
        TDataConvertView::ShowMessage(FGrid->Grid(), QStringLiteral("You need choice a destination item before config fields."));
        return;
    }
    TFieldsMapper *mapper = GetMapper();
    SelectTables(Row);
    const QString source = FGrid->GetSource(Row);
    // A stored map is loaded back into the grid; otherwise a fresh proposal is made.
    const int stored = column->GetFieldsMaps().indexOfName(source);
    if (stored >= 0)
        FFieldMap->SetMapString(column->GetFieldsMaps().valueFromIndex(stored));
    else
        FFieldMap->ResetAndAutoMap();
    // The result is stored only when EditFieldsMap returns true; otherwise the stored map stays as
    // it was.
    if (mapper->EditFieldsMap(source))
        column->GetFieldsMaps().setValue(source, mapper->GetFieldsMap());
}

void TTableItemMapFiledsConfigColumnController::MapAllRows()
{
    if (FGrid == nullptr)
        return;
    for (int row = 0; row < FGrid->RowCount(); ++row)
        MapRow(row);
}

void TTableItemMapFiledsConfigColumnController::LoadOptions()
{
    TTableItemMapDestColumnOptions *column = DestColumn();
    if (FGrid == nullptr || column == nullptr)
        return;
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        // Stored maps are kept, so only sources without one are mapped, and MapRow itself skips
        // rows without a table.
        if (column->GetFieldsMaps().indexOfName(FGrid->GetSource(row)) < 0)
            MapRow(row);
    }
}

bool TTableItemMapFiledsConfigColumnController::CheckValid()
{
    TTableItemMapDestColumnOptions *column = DestColumn();
    if (FGrid == nullptr || column == nullptr)
        return true;
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        // Excluded rows and rows going to "To Be Created" are not checked.
        if (!FGrid->IsIncluded(row) || !HasTable(row))
            continue;
        const QString source = FGrid->GetSource(row);
        const QString prefix = QStringLiteral("please config table #") + QString::number(row + 1) + QLatin1Char(' ') + source;
        const int stored = column->GetFieldsMaps().indexOfName(source);
        if (stored < 0) {
            FGrid->SelectRow(row);
            TDataConvertView::ShowMessage(FGrid->Grid(), prefix + QStringLiteral(" fields"));
            return false;
        }
        const QStringList entries = column->GetFieldsMaps().valueFromIndex(stored).split(QLatin1Char('|'));
        for (int e = 0; e < entries.size(); ++e) {
            const QStringList values = entries.at(e).split(QLatin1Char(';'));
            // Anything other than "0" counts as included here, so both "-1" and "true" do.
            const bool included = values.value(0) != QLatin1String("0");
            // An included entry needs both a source name and a field name; for example,
            // "-1;price;;;0" fails and is reported with its field number and "price".
            if (included && (values.value(1).isEmpty() || values.value(2).isEmpty())) {
                FGrid->SelectRow(row);
                TDataConvertView::ShowMessage(FGrid->Grid(), prefix + QStringLiteral(" field #") + QString::number(e + 1)
                                                                  + QLatin1Char(' ') + values.value(1));
                return false;
            }
        }
    }
    return true;
}
