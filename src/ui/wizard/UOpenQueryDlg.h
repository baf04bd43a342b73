// The source page of Query To Table: the SQL text, with the first rows of its result.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <memory>

namespace Ui {
class TOpenQueryDlgWork;
}

class TOpenQueryDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TOpenQueryDlg(QWidget *Parent = nullptr);
    ~TOpenQueryDlg() override;

private:
    // The editor's popup menu: "Cu&t", "&Copy", "&Paste", "Select &All".
    void ShowSqlMenu(const QPoint &Position);

    std::unique_ptr<Ui::TOpenQueryDlgWork> FWork;
};
