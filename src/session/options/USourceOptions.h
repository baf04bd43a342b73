// One source item of a session: what it reads and which of its columns take part.
#pragma once

#include "session/UDataConvertModel.h"

#include <QList>
#include <QStringList>

#include <memory>

class TTableStruct;

// The settings and derived state of one source item. The column selection holds 0-based
// indexes into the source's column names, in the order in which the columns are read. Loading
// re-reads the column names and up to 10 preview rows from the source, so the source database
// must be reachable.
class TSourceOptions : public TDataConvertModel
{
public:
    static constexpr int PreviewRowCount = 10;

    TSourceOptions();
    ~TSourceOptions() override;

    // "SetType1To1", or the set type of the set options that hold the item.
    QString SetType = QStringLiteral("SetType1To1");
    // Both the item's name: the table name, or "Data" for a query.
    QString ItemName;
    QString ItemTitle;
    // In tables-to-tables sessions: whether the item keeps its own column selection.
    bool MapColumns = false;

    void SaveToFile(const QString &FileName, const QString &Section) const override;
    void LoadFromFile(const QString &FileName, const QString &Section) override;
    bool IsSame(const TDataConvertModel *Other) const override;
    // Re-reads the column names and the preview rows; a source without a table or SQL text has
    // none.
    void AfterLoad() override;
    QString GetDebugInfo() const override;

    // Fills the structure with the selected columns.
    virtual void BuildTableStruct();
    // Clears the whole selection when any selected index lies beyond the columns.
    virtual void CheckColumnSelection();
    virtual bool IsAvailable() const;
    virtual void BeforeRefresh();
    virtual void RefreshTableStruct();
    virtual QString GetDescription() const = 0;
    virtual QString GetItemName() const = 0;
    // True when the item names something to read.
    virtual bool HasSource() const = 0;
    virtual void SetItemName(const QString &Name) = 0;

    // After the user changed the source: re-read it, keep a valid selection (all columns when
    // none is selected) and rebuild the structure.
    void Refresh();
    // Before a run, on the columns the source has now. The destination's fields take the
    // selected columns by position, so a selected column beyond the source leaves no pairing
    // that could be trusted: it raises, naming the column's number, where the wizard's
    // CheckColumnSelection would clear the selection for the user to map again. An empty
    // selection takes every column, as Refresh does, and raises when their number is not
    // WrittenFieldCount, the number of fields the destination writes (0: not known, no check).
    void PrepareColumnSelection(int WrittenFieldCount);

    QStringList GetSelectedColumnNames() const;
    void SelectAllColumns();
    bool IsAllColumnsSelected() const;
    bool IsColumnSelected(int Index) const;
    // The position of column Index in the selection, or -1.
    int IndexOfSelectedColumn(int Index) const;
    // Appends Index to the selection; the selection order is the order of these calls.
    void SelectColumn(int Index);
    void ClearColumnSelection();
    const QList<int> &GetSelectedColumns() const { return FSelectedColumns; }

    const QStringList &GetColumnNames() const { return FColumnNames; }
    const QList<QStringList> &GetPreviewRows() const { return FPreviewRows; }
    TTableStruct *GetTableStruct() const { return FTableStruct.get(); }

protected:
    // The statement whose result is previewed and whose columns are the source's columns.
    virtual QString GetPreviewSql() const = 0;
    // Runs the preview statement on the source side, filling column names and rows.
    virtual void ReadPreview(const QString &Sql, QStringList &Names, QList<QStringList> &Rows) = 0;

    QList<int> FSelectedColumns;
    QStringList FColumnNames;
    QList<QStringList> FPreviewRows;
    std::unique_ptr<TTableStruct> FTableStruct;
};
