#include "ui/wizard/USourceSchemaUIPackage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

// Binds the schema label, combo and Show Views box; each is required, so a page missing any of
// them raises.
void TSourceSchemaUIPackage::BindControls(QWidget *Page)
{
    lblSourceSchema = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblSourceSchema"));
    cbbSourceSchema = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbSourceSchema"));
    chkShowViews = FindControlOrRaise<QCheckBox>(Page, QStringLiteral("chkShowViews"));
}
