// The source page of Table To Table: one table or view, with its first rows.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <memory>

namespace Ui {
class TOpenTableDlgWork;
}

class TOpenTableDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TOpenTableDlg(QWidget *Parent = nullptr);
    ~TOpenTableDlg() override;

private:
    std::unique_ptr<Ui::TOpenTableDlgWork> FWork;
};
