// The item grid of the source set page with its select buttons.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QAbstractButton;
class QTableWidget;

class TSourceItemsUIPackage : public TUIPackage
{
public:
    // grdTableList, or grdCollectionList when the page has no table list.
    void BindControls(QWidget *Page) override;

    QTableWidget *grdTableList = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;
};
