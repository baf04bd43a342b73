// The summary page's preview grid.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QTableWidget;

class TGridPreviewUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QTableWidget *grdPreview = nullptr;
};
