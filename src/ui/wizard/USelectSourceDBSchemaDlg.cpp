/*
 * Builds the source set page of a several-table wizard, with its form set up on the work area.
 */
#include "ui/wizard/USelectSourceDBSchemaDlg.h"

#include "ui_USelectSourceDBSchemaDlg.h"

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget *Parent) : TWizardDlg(Parent), FWork(std::make_unique<Ui::TSelectSourceDBSchemaDlgWork>())
{
    setObjectName(QStringLiteral("SelectSourceDBSchemaDlg"));
    FWork->setupUi(WorkArea());
    // Back is hidden because this page opens the wizard.
    HideBack();
    FWork->grdTableList->setColumnWidth(0, 70);
}

TSelectSourceDBSchemaDlg::~TSelectSourceDBSchemaDlg() = default;
