#include "ui/wizard/UDestSchemaUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

// Binds the schema label and combo with FindControlOrRaise; the table grid uses FindControl and
// may stay null on pages without it.
void TDestSchemaUIPackage::BindControls(QWidget *Page)
{
    lblDestSchema = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblDestSchema"));
    cbbDestSchema = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbDestSchema"));
    grdTableList = FindControl<QTableWidget>(Page, QStringLiteral("grdTableList"));
}
