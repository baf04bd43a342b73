// The summary page's preview of the first item's mapped rows.
#pragma once

#include "ui/wizard/UPreviewController.h"

class TGridPreviewView;

/// Rows come from the source's sample rows (read when the source was chosen, so the preview costs
/// no database work); headers are the destination fields the columns are mapped to.
class TGridPreviewController : public TPreviewController
{
public:
    void CreateView() override;
    /// Rows, then headers and hidden columns, as after a change of each.
    void LoadOptions() override;
    void SourceChanged(QObject *Sender) override;
    void MapChanged(QObject *Sender) override;
    void SelectColumn(int Index);

    /// The header of each source column: with as many mapped fields as source columns the field
    /// at the column's position, else the field mapped to the column's place among the selected
    /// columns (empty for a column that is not selected).
    static QStringList Headers(const QStringList &MappedFields, int ColumnCount, const QList<int> &Selected);

private:
    TGridPreviewView *View() const;
};
