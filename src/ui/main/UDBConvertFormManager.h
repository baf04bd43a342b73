// Child windows of the database-to-database main window.
#pragma once

#include "ui/main/UConvertFormManager.h"

#include <QString>

class QDialog;
class TDBObjectFactory;

/// Adds the windows that work on one database side: SQL windows and table data views. Prefix
/// names the side in a tab's caption ("Source SQLite:").
class TDBConvertFormManager : public TConvertFormManager
{
public:
    using TConvertFormManager::TConvertFormManager;

    /// A new SQL window on Side, captioned Prefix + " Query".
    void NewSqlWindow(TDBObjectFactory *Side, const QString &Prefix);
    /// FileName's text in a new SQL window on Side, captioned Prefix + " " + the bare file name.
    void OpenSqlFile(TDBObjectFactory *Side, const QString &FileName, const QString &Prefix);
    /// The rows of Sql on Side in a new data view child, captioned Prefix + " " + Sql. A statement
    /// that fails shows the database's message and opens nothing.
    void ViewTableData(TDBObjectFactory *Side, const QString &Sql, const QString &Prefix);
    /// OpenSqlFile on the source side when it exists, else on the target, without a prefix.
    void OpenSqlFileOnAnySide(const QString &FileName);

private:
    /// A TSqlForm on Side as a child, with FileName's text when it is given.
    void AddSqlWindow(TDBObjectFactory *Side, const QString &FileName, const QString &Caption);
    /// Form (a dialog shown as a plain widget) as a new child captioned Caption, closed with it.
    void AddFormAsChild(QDialog *Form, const QString &Caption);
};
