/*
 * Names the dialog and places the generated form's controls into the wizard's work area.
 */
#include "ui/wizard/UItemMapDlg.h"

#include "ui/wizard/UPageBody.h"

#include "ui_UItemMapDlg.h"

TItemMapDlg::TItemMapDlg(QWidget *Parent) : TWizardDlg(Parent), FForm(std::make_unique<Ui::TItemMapDlgForm>())
{
    setObjectName(QStringLiteral("ItemMapDlg"));
    PutFormInto(WorkArea(), *FForm);
}

TItemMapDlg::~TItemMapDlg() = default;
