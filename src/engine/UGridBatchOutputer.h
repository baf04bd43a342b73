// Reports the items of a several-item session in the rows of a grid of items.
#pragma once

#include "engine/UBatchOutputer.h"
#include "engine/UItemGridView.h"

/// Finds each item's row by its name and fills the row's status, converted count and
/// destination cells; colours status cells by outcome while it is bound.
class TGridBatchOutputer : public TBatchOutputer
{
public:
    /// Grid is not owned; DestinationColumn is -1 when the grid has no destination column.
    void Bind(TItemGridView *Grid, int NameColumn, int StatusColumn, int CountColumn, int DestinationColumn);
    ~TGridBatchOutputer() override;

    /// The row whose name is Name exactly, else the first whose name is Name in another case;
    /// the current row stays when none is.
    void SetItem(const QString &Name) override;
    void SetStatus(const QString &Text) override;
    void SetConvertedCount(int Count) override;
    void SetDestination(const QString &Name) override;
    /// Empties the status and count cells of every row.
    void Start() override;
    void SetItemCount(int) override {}
    void SetTotalRecords(int) override {}
    void ShowMessage(const QString &) override {}

    int GetCurrentRow() const { return FCurrentRow; }
    /// "Failed" red, "Partly" purple, "Success" green, anything else olive (0xRRGGBB).
    static unsigned StatusColor(const QString &Status);

private:
    std::optional<unsigned> CellColor(int Row, int Column) const;

    TItemGridView *FGrid = nullptr;
    int FNameColumn = 0;
    int FStatusColumn = 1;
    int FCountColumn = 2;
    int FDestinationColumn = -1;
    int FCurrentRow = 0;
};
