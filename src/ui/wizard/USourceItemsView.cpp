/*
 * Fills and reads a two-column item grid, with each row's checkbox in column 0 and its name in
 * column 1. FillItems and CheckItems run with events disabled, so programmatic changes are not
 * reported. The Select All and Select None buttons call CheckAll. GetCheckedItems serves both the
 * controller's save and Validate.
 */
#include "ui/wizard/USourceItemsView.h"

#include "ui/wizard/USourceItemsUIPackage.h"

#include <QAbstractButton>
#include <QTableWidget>

namespace {

constexpr int kIncludeColumn = 0;
constexpr int kNameColumn = 1;

} // namespace

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage &Package) : FPackage(Package)
{
    // The button is the connection's context object, so the lambda is disconnected when the button
    // is destroyed.
    QObject::connect(FPackage.btnSelectAll, &QAbstractButton::clicked, FPackage.btnSelectAll,
                     [this] { CheckAll(true); });
    QObject::connect(FPackage.btnSelectNone, &QAbstractButton::clicked, FPackage.btnSelectNone,
                     [this] { CheckAll(false); });
}

void TSourceItemsView::FillItems(const QStringList &Names)
{
    TEventsDisabler disabler(*this);
    QTableWidget *grid = FPackage.grdTableList;
    // Shrinking to zero rows first deletes the old items, so no earlier row's check state survives
    // a refill.
    grid->setRowCount(0);
    grid->setRowCount(int(Names.count()));
    for (int row = 0; row < Names.count(); ++row) {
        auto *include = new QTableWidgetItem();
        // The cell is checkable but not editable, and the name cell below also lacks
        // ItemIsEditable, so names cannot be typed over.
        include->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        include->setCheckState(Qt::Checked);
        grid->setItem(row, kIncludeColumn, include);
        auto *name = new QTableWidgetItem(Names.at(row));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, kNameColumn, name);
    }
}

void TSourceItemsView::CheckItems(const QStringList &Names)
{
    TEventsDisabler disabler(*this);
    QTableWidget *grid = FPackage.grdTableList;
    for (int row = 0; row < grid->rowCount(); ++row) {
        // The match is case-sensitive: with Names {"Orders"}, a row named "orders" ends up
        // unchecked.
        const bool chosen = Names.contains(grid->item(row, kNameColumn)->text(), Qt::CaseSensitive);
        grid->item(row, kIncludeColumn)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void TSourceItemsView::CheckAll(bool Checked)
{
    QTableWidget *grid = FPackage.grdTableList;
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->item(row, kIncludeColumn)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TSourceItemsView::GetCheckedItems() const
{
    QStringList names;
    QTableWidget *grid = FPackage.grdTableList;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, kIncludeColumn)->checkState() == Qt::Checked)
            names.append(grid->item(row, kNameColumn)->text());
    }
    return names;
}

bool TSourceItemsView::Validate()
{
    // The list is empty when the grid has no rows or when every box is unchecked.
    if (GetCheckedItems().isEmpty()) {
        ShowMessage(FPackage.grdTableList, QStringLiteral("Please select items."));
        return false;
    }
    return true;
}
