/*
 * Drives the table pairing grid: SetSources refills it with one row per source table, cells made
 * lazily and a "..." button in the source and rows columns. The destination column is a
 * non-editable drop-down over the list from SetDestList plus "To Be Created", and its text is
 * matched to that list ignoring letter case. As in the field map, the destination texts last
 * written by code are remembered, so a grid change reports through OnDestChanged only the rows the
 * user re-mapped; clicks on the Fields column and on the buttons reach their callbacks with the
 * clicked row.
 */
#include "ui/wizard/UItemMapView.h"

#include "ui/wizard/UFieldAutoMapper.h"
#include "ui/wizard/UGridComboDelegate.h"
#include "ui/wizard/UItemMapUIPackage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

const QString TItemMapView::ToBeCreated = QStringLiteral("To Be Created");

TItemMapView::TItemMapView(TItemMapUIPackage *Package) : FPackage(Package)
{
    QTableWidget *grid = FPackage->grdTables;
    grid->setColumnCount(6);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // These columns and both select buttons start hidden, yet rows still get Include checks that
    // IsIncluded reads.
    for (int column : {clmInclude, clmResult, clmRows})
        grid->setColumnHidden(column, true);
    FPackage->btnSelectAll->hide();
    FPackage->btnSelectNone->hide();
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(clmFields, QHeaderView::ResizeToContents);
    // The list is read each time an editor opens, so a SetDestList after construction takes
    // effect.
    grid->setItemDelegateForColumn(clmDestTable, new TGridComboDelegate([this] { return FDestList; }, false, grid));
    RegisterEvent(grid, &QTableWidget::itemChanged, QStringLiteral("OnSetEditText"),
                  [this](QObject *) { UserChangedCell(); });
    // The callback is checked for emptiness on every click, so it may be set after construction.
    QObject::connect(grid, &QTableWidget::cellClicked, grid, [this](int Row, int Column) {
        if (Column == clmFields && OnFieldsClick)
            OnFieldsClick(Row);
    });
}

QWidget *TItemMapView::Grid() const
{
    return FPackage->grdTables;
}

void TItemMapView::SetDestList(const QStringList &Tables)
{
    FDestList = Tables;
    // Appended last, so after any SetDestList it is a choice even when Tables is empty.
    FDestList.append(ToBeCreated);
}

int TItemMapView::RowCount() const
{
    return FPackage->grdTables->rowCount();
}

QTableWidgetItem *TItemMapView::Cell(int Row, int Column) const
{
    QTableWidget *grid = FPackage->grdTables;
    QTableWidgetItem *item = grid->item(Row, Column);
    if (item != nullptr)
        return item;
    // Destination cells keep the default flags so the delegate can edit them; the Fields cell is
    // read only and carries its own icon and text.
    item = new QTableWidgetItem;
    switch (Column) {
    case clmInclude:
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        break;
    case clmDestTable:
        break;
    case clmFields:
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setIcon(grid->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        item->setText(QStringLiteral("Fields..."));
        item->setToolTip(QStringLiteral("Map the columns of this table"));
        break;
    default:
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    grid->setItem(Row, Column, item);
    return item;
}

void TItemMapView::AddShowButton(int Row, int Column, const QString &Name, const QString &AccessibleName,
                                 const std::function<void(int Row)> TItemMapView::*Handler)
{
    QTableWidget *grid = FPackage->grdTables;
    // The holder has no parent until setCellWidget hands it to the grid.
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button to the right edge of the cell.
    layout->addStretch();
    auto *button = new QToolButton(holder);
    button->setObjectName(Name);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(AccessibleName);
    button->setToolTip(AccessibleName);
    layout->addWidget(button);
    // The row is looked up when clicked: rows move when the grid is refilled.
    QObject::connect(button, &QToolButton::clicked, holder, [this, grid, holder, Column, Handler] {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // The handler member is read at click time, so one set after the rows were filled
            // still runs.
            if (grid->cellWidget(row, Column) == holder && (this->*Handler))
                (this->*Handler)(row);
        }
    });
    grid->setCellWidget(Row, Column, holder);
}

void TItemMapView::SetSources(const QStringList &Tables)
{
    TEventsDisabler quiet(*this);
    QTableWidget *grid = FPackage->grdTables;
    // Emptying first removes the old items and cell widgets, so each refill starts with new cells
    // and buttons.
    grid->setRowCount(0);
    grid->setRowCount(Tables.size());
    for (int row = 0; row < Tables.size(); ++row) {
        for (int column = clmInclude; column <= clmRows; ++column)
            Cell(row, column);
        // Every source table starts included.
        Cell(row, clmInclude)->setCheckState(Qt::Checked);
        Cell(row, clmSourceTable)->setText(Tables.at(row));
        AddShowButton(row, clmSourceTable, QStringLiteral("btnShowSourceData"), QStringLiteral("Show data of ") + Tables.at(row),
                      &TItemMapView::OnShowSourceData);
        AddShowButton(row, clmRows, QStringLiteral("btnShowDestData"), QStringLiteral("Show destination rows of ") + Tables.at(row),
                      &TItemMapView::OnShowDestData);
    }
    // All destinations are empty at this point, so nothing counts as changed until the user picks
    // one.
    RememberDests();
}

bool TItemMapView::IsIncluded(int Row) const
{
    return Cell(Row, clmInclude)->checkState() == Qt::Checked;
}

void TItemMapView::SetIncluded(int Row, bool On)
{
    TEventsDisabler quiet(*this);
    Cell(Row, clmInclude)->setCheckState(On ? Qt::Checked : Qt::Unchecked);
}

QString TItemMapView::GetSource(int Row) const
{
    return Cell(Row, clmSourceTable)->text();
}

QString TItemMapView::GetDest(int Row) const
{
    // Returns the list's own spelling; text the list lacks gives empty.
    const int index = TFieldAutoMapper::IndexOf(FDestList, Cell(Row, clmDestTable)->text());
    return index >= 0 ? FDestList.at(index) : QString();
}

void TItemMapView::SetDest(int Row, const QString &Name)
{
    TEventsDisabler quiet(*this);
    const int index = TFieldAutoMapper::IndexOf(FDestList, Name);
    // A name the list lacks clears the cell; a match is stored in the list's spelling, so "to be
    // created" becomes "To Be Created".
    Cell(Row, clmDestTable)->setText(index >= 0 ? FDestList.at(index) : QString());
    // The value written by code becomes the remembered one, so it is not reported as the user's
    // choice.
    RememberDests();
}

void TItemMapView::SetResult(int Row, const QString &Text)
{
    TEventsDisabler quiet(*this);
    Cell(Row, clmResult)->setText(Text);
}

void TItemMapView::SelectRow(int Row)
{
    QTableWidget *grid = FPackage->grdTables;
    grid->setCurrentCell(Row, clmSourceTable);
    grid->selectRow(Row);
    grid->setFocus();
}

void TItemMapView::RememberDests()
{
    FShownDests.clear();
    QTableWidget *grid = FPackage->grdTables;
    for (int row = 0; row < RowCount(); ++row)
        FShownDests.append(grid->item(row, clmDestTable) != nullptr ? grid->item(row, clmDestTable)->text() : QString());
}

void TItemMapView::UserChangedCell()
{
    QList<int> changed;
    for (int row = 0; row < RowCount(); ++row) {
        // value() gives empty text past the remembered rows, so such a row counts as changed only
        // once it holds text.
        if (Cell(row, clmDestTable)->text() != FShownDests.value(row))
            changed.append(row);
    }
    // Remembered before the callbacks, so a further change they cause does not report these rows
    // twice.
    RememberDests();
    if (OnDestChanged) {
        for (int row : changed)
            OnDestChanged(row);
    }
    // Reported on any cell change, not only on destination changes.
    DoChange(FPackage->grdTables);
}
