// The dialog that asks for a child window tab's new caption.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TTabRenameDlg;
}

/// Shows the current caption and takes a new one. Created once by the tab pager and reused.
class TTabRenameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTabRenameDlg(QWidget *parent = nullptr);
    ~TTabRenameDlg() override;

    /// Shows CurrentName as the current caption and as the editable new name, all selected.
    void SetCurrentName(const QString &CurrentName);
    /// The new name exactly as typed.
    QString NewName() const;

private:
    std::unique_ptr<Ui::TTabRenameDlg> ui;
};
