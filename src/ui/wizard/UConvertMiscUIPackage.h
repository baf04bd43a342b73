// The summary page's error limit and log file.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QLineEdit;
class QSpinBox;

class TConvertMiscUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;

    QSpinBox *edtErrorsToAllow = nullptr;
    /// A file name edit: read-only text with a browse action of its own.
    QLineEdit *edtLogFile = nullptr;
};
