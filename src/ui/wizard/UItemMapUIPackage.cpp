/*
 * Finds the table grid and both select buttons on the page by object name; each one is required.
 */
#include "ui/wizard/UItemMapUIPackage.h"

#include <QPushButton>
#include <QTableWidget>

void TItemMapUIPackage::BindControls(QWidget *Page)
{
    grdTables = FindControlOrRaise<QTableWidget>(Page, QStringLiteral("grdTables"));
    btnSelectAll = FindControlOrRaise<QPushButton>(Page, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControlOrRaise<QPushButton>(Page, QStringLiteral("btnSelectNone"));
}
