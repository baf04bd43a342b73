// The grid of query rows with row numbers and copy modes.
#pragma once

#include <QTableView>

class TQueryRowModel;

// A grid over a TQueryRowModel: the indicator column (vertical header) shows each row's record
// number and widens with the number of digits; a click chooses what Copy (Ctrl+C) copies:
//
// | mode | chosen by | copies |
// |---|---|---|
// | column | a click on a column title | the title, then the column's value of every row, each followed by CR LF |
// | row | a click on a row number | the current row's values joined by TAB |
// | cell | a click on a data cell | the current cell's value |
// | all | a click on the top-left corner | titles joined by TAB + CR LF, then every row so, each followed by CR LF |
//
// A chosen column is coloured (all columns in mode all). Before any click, and on an empty
// result, Copy copies nothing.
class TPanDBGrid : public QTableView
{
    Q_OBJECT

public:
    enum TSelectionMode { smNone = 0, smColumn = 1, smRow = 2, smCell = 3, smAll = 4 };

    explicit TPanDBGrid(QWidget *parent = nullptr);
    ~TPanDBGrid() override;

    // The grid shows model (not owned).
    void SetRowModel(TQueryRowModel *model);
    TQueryRowModel *GetRowModel() const { return RowModel; }

    TSelectionMode GetSelectionMode() const { return Mode; }
    int GetSelectedColumn() const { return SelectedColumn; }
    int GetSelectedRow() const { return SelectedRow; }
    // Whether column is painted in the chosen colour.
    bool IsColumnColoured(int column) const;

    // The text Copy puts on the clipboard in the current mode; empty when there is nothing.
    // Raises the database's error when the rows cannot be read again.
    QString SelectionText() const;
    // Copies SelectionText to the clipboard (nothing when it is empty); a failure to read the
    // rows again is shown.
    void CopySelection();
    // Cuts every column wider than width to width.
    void LimitColumnWidths(int width);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ColumnTitleClicked(int column);
    void RowNumberClicked(int row);
    void CellClicked(const QModelIndex &index);
    void CornerClicked();
    void SetMode(TSelectionMode mode, int column, int row);
    void AdjustIndicatorWidth();
    int CurrentRow() const;

    TQueryRowModel *RowModel = nullptr;
    TSelectionMode Mode = smNone;
    int SelectedColumn = -1;
    int SelectedRow = -1;
};
