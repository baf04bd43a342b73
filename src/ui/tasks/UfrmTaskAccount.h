// "Task Account Details": who a scheduled task runs as.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmTaskAccount;
}

/// Where every task runs as the owner of the crontab that holds it, there is no account to choose
/// and no password to give: the dialog shows that user (`edUserName`, read only) and says so. OK
/// goes on with what the caller was doing, Cancel goes back to it. Nothing is stored.
class TfrmTaskAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTaskAccount(QWidget *parent = nullptr);
    ~TfrmTaskAccount() override;

    void SetUserName(const QString &UserName);

private:
    std::unique_ptr<Ui::TfrmTaskAccount> ui;
};

/// Shows the account UserName modally; true on OK.
bool ExecuteTaskAccount(const QString &UserName, QWidget *Parent = nullptr);
