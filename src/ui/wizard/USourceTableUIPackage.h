// The table row of the table source page.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QAbstractButton;
class QComboBox;
class QLabel;

class TSourceTableUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QLabel *lblSourceTable = nullptr;
    QComboBox *cbbSourceTable = nullptr;
    // Optional; not on this program's pages.
    QAbstractButton *btnShowSourceTableData = nullptr;
};
