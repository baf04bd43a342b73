// The dialog in which a table of a tables-to-tables session gets its column map.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TMapFieldsDlgForm;
}

/// A column map grid (grdFields) with Select All / Select None and OK / Cancel; the controller
/// that fills the grid is bound to it from outside (TFieldsMapper).
class TMapFieldsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TMapFieldsDlg(QWidget *Parent = nullptr);
    ~TMapFieldsDlg() override;

    /// Shows the dialog modally; true when the user pressed OK.
    bool Execute();

    /// Asked before OK closes the dialog; false keeps it open (the grid's validation).
    std::function<bool()> OnValidate;

private slots:
    void OKBtnClick();
    void CancelBtnClick();

private:
    std::unique_ptr<Ui::TMapFieldsDlgForm> FForm;
    bool FResult = false;
};
