// The grid of a tables-to-tables map: one row per source table.
#pragma once

#include "ui/wizard/UDataConvertView.h"

#include <QStringList>

#include <functional>

class QTableWidgetItem;
class TItemMapUIPackage;

/// Columns: Include (hidden: every listed table is converted), the source table, its destination
/// (a drop-down of the destination's tables ending with "To Be Created"), Fields (a click opens
/// the row's column map), and the hidden Result and Rows columns.
class TItemMapView : public TDataConvertView
{
public:
    enum TColumn { clmInclude = 0, clmSourceTable = 1, clmDestTable = 2, clmFields = 3, clmResult = 4, clmRows = 5 };
    static const QString ToBeCreated;

    explicit TItemMapView(TItemMapUIPackage *Package);

    /// The user clicked the Fields cell of Row.
    std::function<void(int Row)> OnFieldsClick;
    /// The user chose another destination for Row (after the change).
    std::function<void(int Row)> OnDestChanged;
    /// The "..." button of Row's source table, and the one of its Rows column.
    std::function<void(int Row)> OnShowSourceData;
    std::function<void(int Row)> OnShowDestData;

    /// The destination tables; "To Be Created" is added as the last entry.
    void SetDestList(const QStringList &Tables);
    const QStringList &GetDestList() const { return FDestList; }

    int RowCount() const;
    /// One included row per source table, without destination.
    void SetSources(const QStringList &Tables);
    bool IsIncluded(int Row) const;
    void SetIncluded(int Row, bool On);
    QString GetSource(int Row) const;
    QString GetDest(int Row) const;
    /// Selects Name from the list (letter case ignored); not in the list: none.
    void SetDest(int Row, const QString &Name);
    void SetResult(int Row, const QString &Text);
    void SelectRow(int Row);
    QWidget *Grid() const;

private:
    QTableWidgetItem *Cell(int Row, int Column) const;
    // A "..." button at the right end of the cell, over the cell's own text.
    void AddShowButton(int Row, int Column, const QString &Name, const QString &AccessibleName,
                       const std::function<void(int Row)> TItemMapView::*Handler);
    void UserChangedCell();
    void RememberDests();

    TItemMapUIPackage *FPackage;
    QStringList FDestList;
    QStringList FShownDests;
};
