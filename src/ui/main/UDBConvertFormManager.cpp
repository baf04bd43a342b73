/*
 * Builds the per-side child windows. Each form is created under the main form, turned into a plain
 * widget, given its side's factory and handed to the pager. A SQL window loads its file first and
 * a data view opens its statement first, so a failure deletes the form before any tab exists.
 */
#include "ui/main/UDBConvertFormManager.h"

#include "app/UDBConvertApp.h"
#include "ui/db/UViewDataForm.h"
#include "ui/main/UMDIPager.h"
#include "ui/sql/USqlForm.h"
#include "util/Exception.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

void TDBConvertFormManager::NewSqlWindow(TDBObjectFactory *Side, const QString &Prefix)
{
    // A blank Prefix gives "Query" after trimming, not " Query".
    AddSqlWindow(Side, QString(), QStringLiteral("%1 Query").arg(Prefix).trimmed());
}

void TDBConvertFormManager::OpenSqlFile(TDBObjectFactory *Side, const QString &FileName, const QString &Prefix)
{
    // With an empty Prefix, "/tmp/q.sql" is captioned "q.sql".
    AddSqlWindow(Side, FileName, QStringLiteral("%1 %2").arg(Prefix, QFileInfo(FileName).fileName()).trimmed());
}

void TDBConvertFormManager::AddSqlWindow(TDBObjectFactory *Side, const QString &FileName, const QString &Caption)
{
    auto *form = new TSqlForm(MainForm());
    form->setObjectName(QStringLiteral("TSqlForm"));
    form->setWindowFlags(Qt::Widget);
    form->SetDatabase(Side);
    // When LoadSqlFile fails the form is deleted and never reaches the pager.
    if (!FileName.isEmpty() && !form->LoadSqlFile(FileName)) {
        delete form;
        return;
    }
    AddFormAsChild(form, Caption);
}

void TDBConvertFormManager::ViewTableData(TDBObjectFactory *Side, const QString &Sql, const QString &Prefix)
{
    // Opened before it becomes a child, so a statement the database refuses shows its own
    // message rather than the pager's "System Error".
    auto *form = new TViewDataForm(MainForm());
    form->setObjectName(QStringLiteral("TViewDataForm"));
    form->setWindowFlags(Qt::Widget);
    form->SetDatabase(Side);
    try {
        form->OpenSql(Sql);
    } catch (const Exception &e) {
        delete form;
        QMessageBox::critical(MainForm(), QStringLiteral("Error"), e.message());
        return;
    }
    AddFormAsChild(form, Prefix + QStringLiteral(" ") + Sql);
}

void TDBConvertFormManager::AddFormAsChild(QDialog *Form, const QString &Caption)
{
    // The lambda only returns the form built above; the pager wraps it in a sub-window.
    QWidget *child = Pager()->AddChild([Form]() { return Form; }, Caption);
    if (child == nullptr)
        return;
    // The form's own Close (or Esc) ends the child, not just hides the form inside it.
    QPointer<QWidget> window = child->parentWidget();
    QObject::connect(Form, &QDialog::finished, Form, [window]() {
        if (window)
            window->close();
    });
}

void TDBConvertFormManager::OpenSqlFileOnAnySide(const QString &FileName)
{
    // The target factory is used only when the source factory is null.
    OpenSqlFile(SourceDBObjectFactory != nullptr ? SourceDBObjectFactory : DestDBObjectFactory, FileName, QString());
}
