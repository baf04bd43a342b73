/*
 * Binds the schema row's controls and then the table row's on the same page. The SetType
 * comparison is exact and case-sensitive, so any other value locks both rows.
 */
#include "ui/wizard/UTableSourceUIPackage.h"

#include <QCheckBox>
#include <QComboBox>

void TTableSourceUIPackage::BindControls(QWidget *Page)
{
    Schema.BindControls(Page);
    Table.BindControls(Page);
    if (SetType != QLatin1String("SetType1To1")) {
        Schema.cbbSourceSchema->setEnabled(false);
        Table.cbbSourceTable->setEnabled(false);
        Schema.chkShowViews->hide();
    }
}
