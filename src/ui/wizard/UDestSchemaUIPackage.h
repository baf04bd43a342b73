// The schema row of a destination page.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QComboBox;
class QLabel;
class QTableWidget;

class TDestSchemaUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QLabel *lblDestSchema = nullptr;
    QComboBox *cbbDestSchema = nullptr;
    // Optional: the schema's tables (Tables To Tables).
    QTableWidget *grdTableList = nullptr;
};
