// Edits the column map of one table of a tables-to-tables session in the "Map Fields" dialog.
#pragma once

#include <QString>

#include <memory>

class QWidget;
class TFieldMapUIPackage;
class TMapFieldsDlg;
class TTableFieldMapController;

/// Owns the dialog and the package bound to it; the controller that fills the grid is handed in
/// (not owned) and bound to the dialog's controls.
class TFieldsMapper
{
public:
    explicit TFieldsMapper(QWidget *Parent = nullptr);
    ~TFieldsMapper();

    void SetController(TTableFieldMapController *Controller);
    /// Shows the dialog for SourceTable modally; true when the user pressed OK (the map is then
    /// valid).
    bool EditFieldsMap(const QString &SourceTable);
    /// The grid's map string.
    QString GetFieldsMap() const;
    TMapFieldsDlg *GetDialog() const { return FDialog.get(); }

private:
    std::unique_ptr<TMapFieldsDlg> FDialog;
    std::unique_ptr<TFieldMapUIPackage> FPackage;
    TTableFieldMapController *FController = nullptr;
};
