/*
 * Gives the destination page a create-table step built from two message boxes. Design builds the
 * proposed definition, has the request's creator build its statements, and asks with OK or Cancel
 * while showing the full SQL. ShowOutcome reports the result in an information or warning box. The
 * parent is held by a QPointer, so a parent deleted in the meantime leaves the boxes without an
 * owner instead of dangling.
 */
#include "ui/wizard/UCreateTableStatementDialog.h"

#include "db/UTableInfo.h"
#include "ddl/UCreateTableCommand.h"
#include "ddl/UTableCreator.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// The design the request proposes: its definition, or a table of its name=type columns.
void ProposedDefinition(const TCreateTableDialogRequest &Request, TTableInfo &Definition)
{
    // Without a definition, each name=type entry becomes a column. For example, "ID=INTEGER" gives
    // field ID with type INTEGER.
    if (Request.TableInfo != nullptr) {
        Definition = *Request.TableInfo;
    } else {
        Definition = TTableInfo();
        for (int i = 0; i < Request.Columns.count(); ++i) {
            const QString name = Request.Columns.name(i);
            Definition.FieldNames.add(name);
            Definition.FieldTypes.setValue(name, Request.Columns.valueFromIndex(i));
        }
    }
    // The request's schema and table name replace the ones in a copied definition.
    Definition.Schema = Request.Schema;
    Definition.TableName = Request.TableName;
}

} // namespace

TCreateTableDialog CreateTableStatementDialog(QWidget *Parent)
{
    QPointer<QWidget> parent(Parent);
    TCreateTableDialog dialog;
    dialog.Design = [parent](const TCreateTableDialogRequest &request, TTableInfo &definition) {
        ProposedDefinition(request, definition);
        // The creator receives the address of the caller's definition, not a copy.
        request.Creator->SetTableInfo(&definition);
        request.Creator->BuildStatements();
        QMessageBox box(QMessageBox::Question, QStringLiteral("Create New Table"),
                        QStringLiteral("Create the table \"%1\" with this statement?").arg(definition.TableName),
                        QMessageBox::Ok | QMessageBox::Cancel, parent.data() != nullptr ? parent->window() : nullptr);
        box.setObjectName(QStringLiteral("CreateTableStatement"));
        box.setInformativeText(request.Creator->GetFullSql());
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Cancel or closing the box gives false, so nothing is created.
        return box.exec() == QMessageBox::Ok;
    };
    dialog.ShowOutcome = [parent](const TCreateTableOutcome &outcome) {
        QString text = outcome.Message;
        // The error goes on its own line, and only when there is one.
        if (!outcome.Error.isEmpty())
            text += QStringLiteral("\n") + outcome.Error;
        QWidget *owner = parent.data() != nullptr ? parent->window() : nullptr;
        if (outcome.Created)
            QMessageBox::information(owner, QStringLiteral("Create New Table"), text);
        else
            QMessageBox::warning(owner, QStringLiteral("Create New Table"), text);
    };
    return dialog;
}
