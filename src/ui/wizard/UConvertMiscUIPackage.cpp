#include "ui/wizard/UConvertMiscUIPackage.h"

#include <QLineEdit>
#include <QSpinBox>

// Both controls must exist on the page under these object names.
void TConvertMiscUIPackage::BindControls(QWidget *Page)
{
    edtErrorsToAllow = FindControlOrRaise<QSpinBox>(Page, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControlOrRaise<QLineEdit>(Page, QStringLiteral("edtLogFile"));
}
