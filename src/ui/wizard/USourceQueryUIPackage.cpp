#include "ui/wizard/USourceQueryUIPackage.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

// Binds the SQL editor, raising when it is missing, and the two optional buttons, which stay null
// when absent.
void TSourceQueryUIPackage::BindControls(QWidget *Page)
{
    edtSql = FindControlOrRaise<QPlainTextEdit>(Page, QStringLiteral("edtSql"));
    btnGetFields = FindControl<QAbstractButton>(Page, QStringLiteral("btnGetFields"));
    btnRun = FindControl<QAbstractButton>(Page, QStringLiteral("btnRun"));
}
