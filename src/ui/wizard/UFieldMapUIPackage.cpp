/*
 * Looks up the column map's controls on a page by object name; only the map-columns check box may
 * be missing.
 */
#include "ui/wizard/UFieldMapUIPackage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

void TFieldMapUIPackage::BindControls(QWidget *Page)
{
    // Left null when the page lacks it; Validate then skips the map-columns test.
    cbMapColumns = FindControl<QCheckBox>(Page, QStringLiteral("cbMapColumns"));
    grdFields = FindControlOrRaise<QTableWidget>(Page, QStringLiteral("grdFields"));
    btnSelectAll = FindControlOrRaise<QPushButton>(Page, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControlOrRaise<QPushButton>(Page, QStringLiteral("btnSelectNone"));
}
