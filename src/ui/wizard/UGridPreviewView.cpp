/*
 * Shows sample rows in a read-only grid: ShowRows rebuilds the cells and blank header items,
 * ShowHeaders then names and hides columns, and both fit column widths to their text. ShowHeaders
 * writes into header items it does not create, so ShowRows must have run for the current column
 * count first.
 */
#include "ui/wizard/UGridPreviewView.h"

#include "ui/wizard/UGridPreviewUIPackage.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

TGridPreviewView::TGridPreviewView(TGridPreviewUIPackage *Package) : FPackage(Package)
{
    QTableWidget *grid = FPackage->grdPreview;
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ShowRows(0, {});
}

void TGridPreviewView::ShowRows(int ColumnCount, const QList<QStringList> &Rows)
{
    TEventsDisabler quiet(*this);
    QTableWidget *grid = FPackage->grdPreview;
    // clear() drops header items along with cells, which is why they are recreated below.
    grid->clear();
    grid->setColumnCount(ColumnCount);
    // No columns means no rows, even when sample rows exist.
    grid->setRowCount(ColumnCount > 0 ? Rows.size() : 0);
    for (int c = 0; c < ColumnCount; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
        grid->setColumnHidden(c, false);
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        grid->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        const QStringList &row = Rows.at(r);
        // A short row leaves its trailing cells empty; values beyond ColumnCount are dropped.
        for (int c = 0; c < ColumnCount && c < row.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(row.at(c)));
    }
    FitColumns();
}

void TGridPreviewView::ShowHeaders(const QStringList &Headers, const QList<bool> &Hidden)
{
    TEventsDisabler quiet(*this);
    QTableWidget *grid = FPackage->grdPreview;
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->horizontalHeaderItem(c)->setText(c < Headers.size() ? Headers.at(c) : QString());
        // Columns past the end of Hidden are shown.
        grid->setColumnHidden(c, c < Hidden.size() && Hidden.at(c));
    }
    FitColumns();
}

void TGridPreviewView::FitColumns()
{
    QTableWidget *grid = FPackage->grdPreview;
    const QFontMetrics metrics(grid->font());
    // Example: an average character width of 7 gives 2*7+6 = 20 pixels of padding, and a 250-pixel
    // text is still capped at MaxColumnWidth, 200.
    const int padding = 2 * metrics.averageCharWidth() + 6;
    for (int c = 0; c < grid->columnCount(); ++c) {
        int width = metrics.horizontalAdvance(grid->horizontalHeaderItem(c)->text());
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (const QTableWidgetItem *item = grid->item(r, c))
                width = qMax(width, metrics.horizontalAdvance(item->text()));
        }
        grid->setColumnWidth(c, qMin(width + padding, MaxColumnWidth));
    }
}

void TGridPreviewView::SelectColumn(int Index)
{
    QTableWidget *grid = FPackage->grdPreview;
    // Indexes outside the grid are ignored.
    if (Index < 0 || Index >= grid->columnCount())
        return;
    grid->selectColumn(Index);
    // Scrolled as far as the grid can, the column is the first one shown.
    grid->horizontalScrollBar()->setValue(grid->horizontalHeader()->sectionPosition(Index));
}
