// Designing a new table, or looking at an existing one's structure.
#pragma once

#include "util/StringList.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TCreateTableDlg;
}
class QTableWidget;
class TDBDictionary;
class TSqlHighlighter;
class TTableCreator;
class TTableInfo;

// "Create Table": columns (name, type of the database kind, default, Not Null, Primary Key, Auto
// Increament) and indexes of a table, the CREATE statement it makes ("View SQL"), and OK that
// accepts only a design the kind can create. The creator (TTableCreator of the side's kind)
// supplies the type names, which column properties exist, the name rules and the statements;
// creating the table is left to the create-table command that opened the dialog.
//
// In view mode the grids show an existing table and OK only closes.
class TCreateTableDlg : public QDialog
{
    Q_OBJECT

public:
    // Grid columns of grdColumns.
    enum { clmFieldName, clmDataType, clmDefaultValue, clmNotNull, clmPK, clmAutoInc };
    // Grid columns of grdIndexes.
    enum { clmIndexName, clmColumns, clmIndexType };

    explicit TCreateTableDlg(QWidget *parent = nullptr);
    ~TCreateTableDlg() override;

    void SetViewOnly();
    bool IsViewOnly() const { return ViewOnly; }
    // creator is not owned and must outlive the dialog.
    void SetTableCreator(TTableCreator *creator);
    // Shows the schema row only for a database with schemas; dictionary may be null.
    void SetDictionary(const TDBDictionary *dictionary);
    void SetSchema(const QString &schema);
    void SetTableName(const QString &name);
    QString GetTableName() const;
    // Column name=type rows, shown by FillColumns.
    void SetColumns(const StringList &columns) { Columns = columns; }
    void FillColumns();
    void ShowTableInfo(const TTableInfo &info);

    // The design as the creator takes it.
    void BuildTableInfo(TTableInfo &info) const;
    // The first problem of the design as the user is told it (and the offending control
    // focused); empty when the design can be created.
    QString Validate();
    // The creator's statements for the design, without running them.
    QString DesignSql() const;

    // "View SQL" or "View Form".
    void ChangeView(bool showSql);

    void InsertColumn();
    void DeleteColumn();
    void InsertIndex();
    void DeleteIndex();

private:
    void Ok();
    void AddColumnRow(int row, const QString &name, const QString &type, const QString &defaultValue, bool notNull,
                      bool primaryKey, bool autoIncrement);
    void AddIndexRow(int row, const QString &name, const QString &columns, const QString &type);
    void InsertRow(QTableWidget *grid, bool columns);
    void DeleteRow(QTableWidget *grid, const QString &message);
    void CellChanged(int row, int column);
    QString UniqueFieldName(const QString &name, const QStringList &taken) const;
    QString Cell(const QTableWidget *grid, int row, int column) const;
    bool Checked(int row, int column) const;
    void SelectCell(QTableWidget *grid, int row, int column);

    std::unique_ptr<Ui::TCreateTableDlg> ui;
    TSqlHighlighter *Highlighter;
    TTableCreator *Creator = nullptr;
    StringList Columns;
    bool ViewOnly = false;
};
