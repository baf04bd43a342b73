/*
 * Implements the grid's copy modes. Clicks on a column title, a row number, a cell or the corner
 * button go through SetMode, which records Mode, SelectedColumn and SelectedRow. The delegate asks
 * IsColumnColoured for each cell, and Ctrl+C turns the mode into text with SelectionText. Column
 * and all modes read the whole result again through the model's ForEachRow; row and cell modes
 * read only the current row through CellText. The row-number column's width follows the model's
 * row count, and a model reset also clears the mode.
 */
#include "ui/db/UPanDBGrid.h"

#include "ui/db/UQueryRowModel.h"
#include "ui/db/UUiMessages.h"
#include "util/Exception.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// Copied lines end in CR LF and values within a line are separated by TAB.
const QString LineBreak = QStringLiteral("\r\n");
const QChar Tab = QLatin1Char('\t');

// Paints the chosen columns in the selection colours of the palette, so the colouring reads on
// light and dark themes alike.
class TColumnColourDelegate : public QStyledItemDelegate
{
public:
    explicit TColumnColourDelegate(TPanDBGrid *grid) : QStyledItemDelegate(grid), Grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the chosen column in column mode, or every column in all mode, is recoloured; other
        // cells keep the default look.
        if (!Grid->IsColumnColoured(index.column()))
            return;
        option->backgroundBrush = Grid->palette().brush(QPalette::Highlight);
        option->palette.setColor(QPalette::Text, Grid->palette().color(QPalette::HighlightedText));
    }

private:
    TPanDBGrid *Grid;
};

} // namespace

TPanDBGrid::TPanDBGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TColumnColourDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // No edit triggers, so the grid stays read-only.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Rows are fixed at the font height plus 6 pixels and cannot be resized by the user.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::ColumnTitleClicked);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::RowNumberClicked);
    connect(this, &QAbstractItemView::clicked, this, &TPanDBGrid::CellClicked);
    // The view's first child button is taken as the corner button; if none is found, all mode
    // cannot be chosen by a click.
    if (auto *corner = findChild<QAbstractButton *>())
        connect(corner, &QAbstractButton::clicked, this, &TPanDBGrid::CornerClicked);
    AdjustIndicatorWidth();
}

TPanDBGrid::~TPanDBGrid() = default;

void TPanDBGrid::SetRowModel(TQueryRowModel *model)
{
    // Drops the old model's connections so its resets no longer touch this grid.
    if (RowModel != nullptr)
        disconnect(RowModel, nullptr, this, nullptr);
    RowModel = model;
    setModel(model);
    // A new model starts with no mode, so Copy copies nothing until a click.
    SetMode(smNone, -1, -1);
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &TPanDBGrid::AdjustIndicatorWidth);
        // After a reset the stored column and row may no longer exist, so the mode is cleared.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            SetMode(smNone, -1, -1);
            AdjustIndicatorWidth();
        });
    }
    AdjustIndicatorWidth();
}

bool TPanDBGrid::IsColumnColoured(int column) const
{
    return Mode == smAll || (Mode == smColumn && column == SelectedColumn);
}

void TPanDBGrid::ColumnTitleClicked(int column)
{
    SetMode(smColumn, column, -1);
}

void TPanDBGrid::RowNumberClicked(int row)
{
    SetMode(smRow, -1, row);
}

void TPanDBGrid::CellClicked(const QModelIndex &index)
{
    if (index.isValid())
        SetMode(smCell, index.column(), index.row());
}

void TPanDBGrid::CornerClicked()
{
    if (Mode != smAll)
        SetMode(smAll, -1, -1);
}

void TPanDBGrid::SetMode(TSelectionMode mode, int column, int row)
{
    Mode = mode;
    SelectedColumn = column;
    SelectedRow = row;
    // Row mode selects whole rows so selectRow highlights the row; every other mode goes back to
    // single items.
    setSelectionBehavior(mode == smRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (mode == smRow && row >= 0)
        selectRow(row);
    // Repaints so the delegate recolours columns for the new mode.
    viewport()->update();
}

void TPanDBGrid::AdjustIndicatorWidth()
{
    // Room for the largest record number shown: its digits plus a margin, never below 30.
    const int rows = RowModel != nullptr ? RowModel->rowCount() : 0;
    // Example: 12345 rows give 5 digits; with a '9' 7 pixels wide that is 5*7+11 = 46. An empty
    // model counts as 1 digit, giving 18, which is raised to 30.
    const int digits = static_cast<int>(QString::number(qMax(rows, 1)).size());
    const int width = digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 11;
    verticalHeader()->setMinimumWidth(qMax(30, width));
}

int TPanDBGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    // Prefers the current index, which the keyboard also moves, over the row stored at the click.
    if (current.isValid())
        return current.row();
    return SelectedRow;
}

QString TPanDBGrid::SelectionText() const
{
    // An absent or empty model gives empty text in every mode, so nothing is copied.
    if (RowModel == nullptr || RowModel->rowCount() == 0)
        return QString();
    QString text;
    switch (Mode) {
    case smNone:
        break;
    case smColumn:
        // value returns an empty string for a column out of range, so a stale column index copies
        // empty values.
        text = RowModel->ColumnTitles().value(SelectedColumn) + LineBreak;
        RowModel->ForEachRow([&](const QStringList &values) { text += values.value(SelectedColumn) + LineBreak; });
        break;
    case smRow: {
        const int row = CurrentRow();
        QStringList values;
        for (int c = 0; c < RowModel->columnCount(); ++c)
            values.append(RowModel->CellText(row, c));
        // Unlike column and all modes, the row is not followed by a line break.
        text = values.join(Tab);
        break;
    }
    case smCell: {
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : SelectedColumn;
        text = RowModel->CellText(CurrentRow(), column);
        break;
    }
    case smAll:
        text = RowModel->ColumnTitles().join(Tab) + LineBreak;
        RowModel->ForEachRow([&](const QStringList &values) { text += values.join(Tab) + LineBreak; });
        break;
    }
    return text;
}

void TPanDBGrid::CopySelection()
{
    QString text;
    try {
        // ForEachRow in column and all modes may raise the database's Exception here.
        text = SelectionText();
    } catch (const Exception &e) {
        // Column and all modes read the result again; a database that fails then says why.
        ShowErrorMessage(this, e.message());
        return;
    }
    // Empty text leaves the clipboard as it was.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TPanDBGrid::LimitColumnWidths(int width)
{
    // Only narrows columns; columns already narrower keep their width.
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        if (columnWidth(c) > width)
            setColumnWidth(c, width);
}

void TPanDBGrid::keyPressEvent(QKeyEvent *event)
{
    // Matches the platform's copy shortcut; accepting the event keeps QTableView from handling the
    // key itself.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
