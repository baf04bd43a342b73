// The summary page of a conversion into one table: what will be done, a preview of the mapped
// sample rows, the rows to convert, the error limit and the log file.
#pragma once

#include "ui/wizard/USummaryDlg.h"

#include <memory>

namespace Ui {
class TPreviewSummaryDlgForm;
}

class TPreviewSummaryDlg : public TSummaryDlg
{
    Q_OBJECT

public:
    explicit TPreviewSummaryDlg(QWidget *Parent = nullptr);
    ~TPreviewSummaryDlg() override;

private:
    std::unique_ptr<Ui::TPreviewSummaryDlgForm> FForm;
};
