// The controls of a column map: the grid and its select buttons.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

/// `cbMapColumns` is optional (none of this program's pages has it); the rest are required.
class TFieldMapUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QCheckBox *cbMapColumns = nullptr;
    QTableWidget *grdFields = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnSelectNone = nullptr;
};
