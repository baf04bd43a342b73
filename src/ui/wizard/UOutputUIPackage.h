// The run page's progress and output controls of the items' rows.
#pragma once

#include "ui/wizard/UUIPackage.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
struct TRunProgress;

class TOutputUIPackage : public TUIPackage
{
public:
    void BindControls(QWidget *Page) override;
    /// Shows one progress state on the bar and the three labels.
    void ShowProgress(const TRunProgress &Progress);

    QProgressBar *pbConvert = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblNotify = nullptr;
    QLabel *lblPercent = nullptr;
    QPlainTextEdit *memOutput = nullptr;
};
