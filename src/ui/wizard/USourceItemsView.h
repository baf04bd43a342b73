// The item grid of the source set page: one row per table or view, with its Include box.
#pragma once

#include "ui/wizard/UDataConvertView.h"

#include <QStringList>

class TSourceItemsUIPackage;

class TSourceItemsView : public TDataConvertView
{
public:
    explicit TSourceItemsView(TSourceItemsUIPackage &Package);

    // One row per name, every row checked.
    void FillItems(const QStringList &Names);
    // A row is checked exactly when its name is among Names (exact comparison).
    void CheckItems(const QStringList &Names);
    void CheckAll(bool Checked);
    // The names of the checked rows in row order.
    QStringList GetCheckedItems() const;
    bool Validate() override;

private:
    TSourceItemsUIPackage &FPackage;
};
