/*
 * Runs the column-map dialog modally and turns the button the user pressed into a boolean result,
 * with OK held back by the optional OnValidate callback.
 */
#include "ui/wizard/UMapFieldsDlg.h"

#include "ui_UMapFieldsDlg.h"

TMapFieldsDlg::TMapFieldsDlg(QWidget *Parent) : QDialog(Parent), FForm(std::make_unique<Ui::TMapFieldsDlgForm>())
{
    FForm->setupUi(this);
    connect(FForm->OKBtn, &QPushButton::clicked, this, &TMapFieldsDlg::OKBtnClick);
    connect(FForm->CancelBtn, &QPushButton::clicked, this, &TMapFieldsDlg::CancelBtnClick);
}

TMapFieldsDlg::~TMapFieldsDlg() = default;

bool TMapFieldsDlg::Execute()
{
    FResult = false;
    exec();
    return FResult;
}

void TMapFieldsDlg::OKBtnClick()
{
    // A failing validation returns before accept, so the dialog stays open and FResult stays
    // false.
    if (OnValidate && !OnValidate())
        return;
    FResult = true;
    accept();
}

void TMapFieldsDlg::CancelBtnClick()
{
    FResult = false;
    reject();
}
