// The page of a tables-to-tables wizard that pairs each source table with a destination table
// and opens each pair's column map.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <memory>

namespace Ui {
class TItemMapDlgForm;
}

class TItemMapDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TItemMapDlg(QWidget *Parent = nullptr);
    ~TItemMapDlg() override;

private:
    std::unique_ptr<Ui::TItemMapDlgForm> FForm;
};
