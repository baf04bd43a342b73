/*
 * Builds the generated form of the many-tables summary page and places it into the base dialog's
 * work area.
 */
#include "ui/wizard/USimpleSummaryDlg.h"

#include "ui/wizard/UPageBody.h"

#include "ui_USimpleSummaryDlg.h"

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget *Parent) : TSummaryDlg(Parent), FForm(std::make_unique<Ui::TSimpleSummaryDlgForm>())
{
    setObjectName(QStringLiteral("SimpleSummaryDlg"));
    PutFormInto(WorkArea(), *FForm);
}

TSimpleSummaryDlg::~TSimpleSummaryDlg() = default;
