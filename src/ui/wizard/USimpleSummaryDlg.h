// The summary page of a conversion into many tables: what will be done, the rows to convert,
// the error limit and the log file.
#pragma once

#include "ui/wizard/USummaryDlg.h"

#include <memory>

namespace Ui {
class TSimpleSummaryDlgForm;
}

class TSimpleSummaryDlg : public TSummaryDlg
{
    Q_OBJECT

public:
    explicit TSimpleSummaryDlg(QWidget *Parent = nullptr);
    ~TSimpleSummaryDlg() override;

private:
    std::unique_ptr<Ui::TSimpleSummaryDlgForm> FForm;
};
