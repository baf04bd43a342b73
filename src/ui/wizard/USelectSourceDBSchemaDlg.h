// The source set page of the kinds that read many tables: tables and views of one schema.
#pragma once

#include "ui/wizard/UWizardDlg.h"

#include <memory>

namespace Ui {
class TSelectSourceDBSchemaDlgWork;
}

class TSelectSourceDBSchemaDlg : public TWizardDlg
{
    Q_OBJECT

public:
    explicit TSelectSourceDBSchemaDlg(QWidget *Parent = nullptr);
    ~TSelectSourceDBSchemaDlg() override;

private:
    std::unique_ptr<Ui::TSelectSourceDBSchemaDlgWork> FWork;
};
