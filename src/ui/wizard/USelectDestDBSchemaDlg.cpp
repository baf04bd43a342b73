/*
 * Builds the destination schema page by setting up its Designer form directly on the work area and
 * naming the page.
 */
#include "ui/wizard/USelectDestDBSchemaDlg.h"

#include "ui_USelectDestDBSchemaDlg.h"

TSelectDestDBSchemaDlg::TSelectDestDBSchemaDlg(QWidget *Parent) : TWizardDlg(Parent), FWork(std::make_unique<Ui::TSelectDestDBSchemaDlgWork>())
{
    setObjectName(QStringLiteral("SelectDestDBSchemaDlg"));
    FWork->setupUi(WorkArea());
}

TSelectDestDBSchemaDlg::~TSelectDestDBSchemaDlg() = default;
