// The column map grid: one row per source column.
#pragma once

#include "session/options/UDestItemInfo.h"
#include "ui/wizard/UDataConvertView.h"

#include <QStringList>

#include <functional>

class QTableWidgetItem;
class TFieldMapUIPackage;

/// Columns: Include (check box), the source column (read only), the destination field (a
/// drop-down of the destination's fields; empty for none), the date format (an editable
/// drop-down of the destination's formats) and NULLIF. The destination field is read and written
/// as an index into the field list, -1 for none; a field not in the list reads as none.
class TFieldMapView : public TDataConvertView
{
public:
    enum TColumn { clmInclude = 0, clmSource = 1, clmDest = 2, clmFormat = 3, clmNullIf = 4 };

    explicit TFieldMapView(TFieldMapUIPackage *Package);

    /// Called with the row whose destination field the user changed (after the change).
    std::function<void(int Row)> OnDestFieldChanged;

    /// Hides the NULLIF column; hides the format column when Formats is empty.
    void Configure(bool ShowNullIf, const QStringList &Formats);
    void SetDestFields(const QStringList &Fields);
    const QStringList &GetDestFields() const { return FDestFields; }

    int RowCount() const;
    /// Count rows, every one included, without destination, format or flag, NULLIF "NULL".
    void ResetRows(const QStringList &SourceNames);
    /// Row count := Count, the new rows empty.
    void SetRowCount(int Count);

    bool IsIncluded(int Row) const;
    void SetIncluded(int Row, bool On);
    QString GetSourceName(int Row) const;
    void SetSourceName(int Row, const QString &Name);
    int GetDestField(int Row) const;
    QString GetDestFieldName(int Row) const;
    void SetDestField(int Row, int Field);
    /// Selects the field named Name (letter case ignored); none when it is not in the list.
    void SetDestFieldName(int Row, const QString &Name);
    QString GetFormat(int Row) const;
    void SetFormat(int Row, const QString &Format);
    QString GetNullIf(int Row) const;
    void SetNullIf(int Row, const QString &Text);
    bool GetFlag(int Row) const;
    void SetFlag(int Row, bool On);
    /// The row's field, format, NULLIF and flag.
    TDestItemInfo GetItem(int Row) const;
    void ShowItem(int Row, const TDestItemInfo &Item);

    void SelectRow(int Row);
    /// Include on every row; reports a change.
    void SelectAll(bool On);

    /// A row included, every included row with a field, no field twice; else the message of the
    /// first fault, with its row selected.
    bool Validate() override;

private:
    QTableWidgetItem *Cell(int Row, int Column) const;
    void UserChangedCell();
    void RememberDestFields();

    TFieldMapUIPackage *FPackage;
    QStringList FDestFields;
    QStringList FFormats;
    QStringList FShownDestFields;
};
