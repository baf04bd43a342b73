/*
 * Holds the account dialog's generated form and fills its user name field; ExecuteTaskAccount
 * builds the dialog on the stack, shows it modally and reports whether OK closed it.
 */
#include "ui/tasks/UfrmTaskAccount.h"

#include "ui_UfrmTaskAccount.h"

TfrmTaskAccount::TfrmTaskAccount(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmTaskAccount>())
{
    ui->setupUi(this);
}

TfrmTaskAccount::~TfrmTaskAccount() = default;

void TfrmTaskAccount::SetUserName(const QString &UserName)
{
    ui->edUserName->setText(UserName);
}

bool ExecuteTaskAccount(const QString &UserName, QWidget *Parent)
{
    TfrmTaskAccount dialog(Parent);
    dialog.SetUserName(UserName);
    return dialog.exec() == QDialog::Accepted;
}
