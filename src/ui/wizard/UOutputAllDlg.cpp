/*
 * Builds the several-item run page, placing its form inside the work area through PutFormInto
 * under a named page.
 */
#include "ui/wizard/UOutputAllDlg.h"

#include "ui/wizard/UPageBody.h"

#include "ui_UOutputAllDlg.h"

TOutputAllDlg::TOutputAllDlg(QWidget *Parent) : TConvertDlg(Parent), FForm(std::make_unique<Ui::TOutputAllDlgForm>())
{
    setObjectName(QStringLiteral("OutputAllDlg"));
    PutFormInto(WorkArea(), *FForm);
}

TOutputAllDlg::~TOutputAllDlg() = default;
