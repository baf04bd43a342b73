// The destination page of Tables To Tables: the schema and the import type of every table.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <memory>

namespace Ui {
class TSelectDestDBSchemaDlgWork;
}

class TSelectDestDBSchemaDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TSelectDestDBSchemaDlg(QWidget *Parent = nullptr);
    ~TSelectDestDBSchemaDlg() override;

private:
    std::unique_ptr<Ui::TSelectDestDBSchemaDlgWork> FWork;
};
