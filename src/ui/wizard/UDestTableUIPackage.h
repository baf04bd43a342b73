// The table, load type and update key rows of the destination page.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QAbstractButton;
class QComboBox;
class QLabel;

class TDestTableUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QComboBox *cbbDestTable = nullptr;
    QAbstractButton *btnNewTable = nullptr;
    QAbstractButton *btnRefreshTables = nullptr;
    QComboBox *cbbLoadType = nullptr;
    QLabel *lblUpdateKey = nullptr;
    QComboBox *cbbUpdateKey = nullptr;
};
