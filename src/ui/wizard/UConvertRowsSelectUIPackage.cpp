/*
 * Finds the row-selection controls by object name. The skip label is bound as well, so the view
 * can hide it together with its spin box.
 */
#include "ui/wizard/UConvertRowsSelectUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

void TConvertRowsSelectUIPackage::BindControls(QWidget *Page)
{
    cbbConvertRows = FindControlOrRaise<QComboBox>(Page, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControlOrRaise<QSpinBox>(Page, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControlOrRaise<QSpinBox>(Page, QStringLiteral("edtSkipRows"));
    lblSkipRows = FindControlOrRaise<QLabel>(Page, QStringLiteral("lblSkipRows"));
}
