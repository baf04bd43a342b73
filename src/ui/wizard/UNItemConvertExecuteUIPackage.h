// The run page's controls of a several-item session.
#pragma once

#include "ui/wizard/UConvertExecuteUIPackage.h"

class QLabel;
class QProgressBar;
class QTableWidget;

/// Besides the item's progress: either a grid of the items (grdTables, when the page has one) or
/// a progress display over the items; it remembers which one it bound.
class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage
{
public:
    void BindControls(QWidget *Page) override;
    void ShowSnapshot(const TRunSnapshot &Snapshot) override;
    bool HasItemGrid() const { return grdTables != nullptr; }

    QTableWidget *grdTables = nullptr;
    QProgressBar *pbBatch = nullptr;
    QLabel *lblBatchMessage = nullptr;
    QLabel *lblBatchNotify = nullptr;
    QLabel *lblBatchPercent = nullptr;
};
