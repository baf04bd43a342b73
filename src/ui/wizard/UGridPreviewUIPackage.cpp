/*
 * Finds the required preview grid on the page by object name.
 */
#include "ui/wizard/UGridPreviewUIPackage.h"

#include <QTableWidget>

void TGridPreviewUIPackage::BindControls(QWidget *Page)
{
    grdPreview = FindControlOrRaise<QTableWidget>(Page, QStringLiteral("grdPreview"));
}
