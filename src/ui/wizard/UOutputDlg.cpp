/*
 * Builds the one-item run page: its form goes into the work area through PutFormInto.
 */
#include "ui/wizard/UOutputDlg.h"

#include "ui/wizard/UPageBody.h"

#include "ui_UOutputDlg.h"

TOutputDlg::TOutputDlg(QWidget *Parent) : TConvertDlg(Parent), FForm(std::make_unique<Ui::TOutputDlgForm>())
{
    setObjectName(QStringLiteral("OutputDlg"));
    PutFormInto(WorkArea(), *FForm);
}

TOutputDlg::~TOutputDlg() = default;
