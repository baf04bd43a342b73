// The run page of a several-item conversion: the current item's rows, the progress over the
// items and the output.
#pragma once

#include "ui/wizard/UConvertDlg.h"

#include <memory>

namespace Ui {
class TOutputAllDlgForm;
}

class TOutputAllDlg : public TConvertDlg
{
    Q_OBJECT

public:
    explicit TOutputAllDlg(QWidget *Parent = nullptr);
    ~TOutputAllDlg() override;

private:
    std::unique_ptr<Ui::TOutputAllDlgForm> FForm;
};
