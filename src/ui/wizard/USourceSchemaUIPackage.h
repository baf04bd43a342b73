// The schema row of a source page.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TSourceSchemaUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QLabel *lblSourceSchema = nullptr;
    QComboBox *cbbSourceSchema = nullptr;
    QCheckBox *chkShowViews = nullptr;
};
