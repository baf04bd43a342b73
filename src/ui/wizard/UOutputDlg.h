// The run page of a one-item conversion: the rows' progress and the output.
#pragma once

#include "ui/wizard/UConvertDlg.h"

#include <memory>

namespace Ui {
class TOutputDlgForm;
}

class TOutputDlg : public TConvertDlg
{
    Q_OBJECT

public:
    explicit TOutputDlg(QWidget *Parent = nullptr);
    ~TOutputDlg() override;

private:
    std::unique_ptr<Ui::TOutputDlgForm> FForm;
};
