// The destination page of the kinds with one destination table: table, load type, update key and the column map.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <memory>

namespace Ui {
class TSetTableDlgWork;
}

class TSetTableDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TSetTableDlg(QWidget *Parent = nullptr);
    ~TSetTableDlg() override;

private:
    std::unique_ptr<Ui::TSetTableDlgWork> FWork;
};
