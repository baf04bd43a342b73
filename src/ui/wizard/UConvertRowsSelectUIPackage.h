// The summary page's controls that choose which rows are converted.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QComboBox;
class QLabel;
class QSpinBox;

class TConvertRowsSelectUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QComboBox *cbbConvertRows = nullptr;
    QSpinBox *edtConvertRows = nullptr;
    QSpinBox *edtSkipRows = nullptr;
    QLabel *lblSkipRows = nullptr;
};
