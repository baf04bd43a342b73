/*
 * Maps batch progress onto the rows of an item grid. Bind records the grid and its column indices
 * and installs a colour callback. SetItem picks the current row by name, and SetStatus,
 * SetConvertedCount and SetDestination write into that row. Start clears the results of every row
 * first. The callback captures this, so it is removed whenever the grid is rebound or the outputer
 * is destroyed.
 */
#include "engine/UGridBatchOutputer.h"

void TGridBatchOutputer::Bind(TItemGridView *Grid, int NameColumn, int StatusColumn, int CountColumn,
                              int DestinationColumn)
{
    // Detaches the callback from the previous grid before switching, so that grid no longer calls
    // into this object.
    if (FGrid != nullptr)
        FGrid->SetCellColor({});
    FGrid = Grid;
    FNameColumn = NameColumn;
    FStatusColumn = StatusColumn;
    FCountColumn = CountColumn;
    FDestinationColumn = DestinationColumn;
    // The first row stays current until SetItem finds a match.
    FCurrentRow = 0;
    if (FGrid != nullptr)
        FGrid->SetCellColor([this](int Row, int Column) { return CellColor(Row, Column); });
}

TGridBatchOutputer::~TGridBatchOutputer()
{
    // The grid may outlive the outputer: it must not call back into a freed object.
    if (FGrid != nullptr)
        FGrid->SetCellColor({});
}

unsigned TGridBatchOutputer::StatusColor(const QString &Status)
{
    if (Status == QLatin1String("Failed"))
        return 0xFF0000;
    if (Status == QLatin1String("Partly"))
        return 0x800080;
    if (Status == QLatin1String("Success"))
        return 0x008000;
    return 0x808000;
}

std::optional<unsigned> TGridBatchOutputer::CellColor(int Row, int Column) const
{
    // Only the status column is coloured; other cells keep the grid's own colour.
    if (Column != FStatusColumn)
        return std::nullopt;
    return StatusColor(FGrid->GetCellText(Row, Column));
}

void TGridBatchOutputer::SetItem(const QString &Name)
{
    if (FGrid == nullptr)
        return;
    // An exact match anywhere wins over a case-insensitive one, because the whole grid is searched
    // case-sensitively before the second pass.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int row = 0; row < FGrid->GetRowCount(); ++row) {
            if (FGrid->GetCellText(row, FNameColumn).compare(Name, sensitivity) == 0) {
                FCurrentRow = row;
                return;
            }
        }
    }
}

void TGridBatchOutputer::SetStatus(const QString &Text)
{
    if (FGrid != nullptr)
        FGrid->SetCellText(FCurrentRow, FStatusColumn, Text);
}

void TGridBatchOutputer::SetConvertedCount(int Count)
{
    if (FGrid != nullptr)
        FGrid->SetCellText(FCurrentRow, FCountColumn, QString::number(Count));
}

void TGridBatchOutputer::SetDestination(const QString &Name)
{
    if (FGrid == nullptr || FDestinationColumn < 0)
        return;
    // Text and button columns take the name as cell text; a list column can only select a name
    // that is one of its items.
    if (FGrid->GetColumnKind(FDestinationColumn) != TItemGridView::TColumnKind::List) {
        FGrid->SetCellText(FCurrentRow, FDestinationColumn, Name);
        return;
    }
    QStringList items = FGrid->GetListItems(FDestinationColumn);
    // An unknown name is appended to the column's list so that indexOf below finds it; a name
    // already listed reuses its existing index.
    if (!items.contains(Name)) {
        items.append(Name);
        FGrid->SetListItems(FDestinationColumn, items);
    }
    FGrid->SetCellListIndex(FCurrentRow, FDestinationColumn, static_cast<int>(items.indexOf(Name)));
}

void TGridBatchOutputer::Start()
{
    if (FGrid == nullptr)
        return;
    for (int row = 0; row < FGrid->GetRowCount(); ++row) {
        FGrid->SetCellText(row, FStatusColumn, QString());
        FGrid->SetCellText(row, FCountColumn, QString());
    }
}
