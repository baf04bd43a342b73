/*
 * Looks up the source set page's item grid and its Select All and Select None buttons by object
 * name.
 */
#include "ui/wizard/USourceItemsUIPackage.h"

#include <QAbstractButton>
#include <QTableWidget>

void TSourceItemsUIPackage::BindControls(QWidget *Page)
{
    // The quiet lookup comes first and only the fallback grdCollectionList raises, so a page must
    // have one of the two grids.
    grdTableList = FindControl<QTableWidget>(Page, QStringLiteral("grdTableList"));
    if (grdTableList == nullptr)
        grdTableList = FindControlOrRaise<QTableWidget>(Page, QStringLiteral("grdCollectionList"));
    btnSelectAll = FindControlOrRaise<QAbstractButton>(Page, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControlOrRaise<QAbstractButton>(Page, QStringLiteral("btnSelectNone"));
}
