/*
 * Creates the table source page: names the page and sets up its Designer form directly on the work
 * area.
 */
#include "ui/wizard/UOpenTableDlg.h"

#include "ui_UOpenTableDlg.h"

TOpenTableDlg::TOpenTableDlg(QWidget *Parent) : TWizardDlg(Parent), FWork(std::make_unique<Ui::TOpenTableDlgWork>())
{
    setObjectName(QStringLiteral("OpenTableDlg"));
    FWork->setupUi(WorkArea());
}

TOpenTableDlg::~TOpenTableDlg() = default;
