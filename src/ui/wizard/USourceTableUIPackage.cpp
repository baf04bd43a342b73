#include "ui/wizard/USourceTableUIPackage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

// Binds the table label and combo, raising if either is missing; the Show Data button is optional
// and stays null.
void TSourceTableUIPackage::BindControls(QWidget *Page)
{
    lblSourceTable = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblSourceTable"));
    cbbSourceTable = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbSourceTable"));
    btnShowSourceTableData = FindControl<QAbstractButton>(Page, QStringLiteral("btnShowSourceTableData"));
}
