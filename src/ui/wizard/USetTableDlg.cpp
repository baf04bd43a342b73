/*
 * Builds the single-table destination page. Its form goes on the work area, and the new-table and
 * refresh buttons show standard style icons only.
 */
#include "ui/wizard/USetTableDlg.h"

#include "ui_USetTableDlg.h"

#include <QStyle>

TSetTableDlg::TSetTableDlg(QWidget *Parent) : TWizardDlg(Parent), FWork(std::make_unique<Ui::TSetTableDlgWork>())
{
    setObjectName(QStringLiteral("SetTableDlg"));
    FWork->setupUi(WorkArea());
    FWork->btnNewTable->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    FWork->btnRefreshTables->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    FWork->btnNewTable->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FWork->btnRefreshTables->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The update key label and list start hidden, and nothing in this constructor shows them
    // again.
    FWork->lblUpdateKey->hide();
    FWork->cbbUpdateKey->hide();
}

TSetTableDlg::~TSetTableDlg() = default;
