/*
 * Shows a tab's caption, prefilled and selected for replacement, and returns whatever text the
 * user leaves in the edit box.
 */
#include "ui/main/UTabRenameDlg.h"

#include "ui_UTabRenameDlg.h"

TTabRenameDlg::TTabRenameDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TTabRenameDlg>())
{
    ui->setupUi(this);
}

TTabRenameDlg::~TTabRenameDlg() = default;

void TTabRenameDlg::SetCurrentName(const QString &CurrentName)
{
    ui->lblCurrentName->setText(CurrentName);
    ui->edtNewName->setText(CurrentName);
    // Selecting all and taking focus lets typing replace the old caption outright.
    ui->edtNewName->selectAll();
    ui->edtNewName->setFocus();
}

QString TTabRenameDlg::NewName() const
{
    return ui->edtNewName->text();
}
