/*
 * Opens the create-table dialog either to design a new table or to show an existing table
 * read-only. It also packages that dialog as callbacks for the table-creation commands: a design
 * step and an outcome message box.
 */
#include "ui/db/UCreateTableWindow.h"

#include "ddl/UCreateTableCommand.h"
#include "ui/sql/UCreateTableDlg.h"
#include "ui/sql/USqlMessageForm.h"

bool ShowCreateTableDialog(QWidget *parent, const TCreateTableDialogRequest &request, TTableInfo &definition,
                           bool viewOnly)
{
    TCreateTableDlg dialog(parent);
    if (viewOnly)
        dialog.SetViewOnly();
    dialog.SetTableCreator(request.Creator);
    dialog.SetDictionary(request.Dictionary);
    dialog.SetSchema(request.Schema);
    if (request.TableInfo != nullptr) {
        dialog.ShowTableInfo(*request.TableInfo);
        // With viewOnly, the request's table name is not applied over the shown table info.
        if (!viewOnly)
            dialog.SetTableName(request.TableName);
    } else {
        dialog.SetTableName(request.TableName);
        dialog.SetColumns(request.Columns);
        dialog.FillColumns();
    }
    // View-only mode returns false even on OK, so definition is written only by an accepted
    // design.
    if (dialog.exec() != QDialog::Accepted || viewOnly)
        return false;
    dialog.BuildTableInfo(definition);
    return true;
}

TCreateTableDialog CreateTableDialogFor(QWidget *parent)
{
    TCreateTableDialog dialog;
    dialog.Design = [parent](const TCreateTableDialogRequest &request, TTableInfo &definition) {
        return ShowCreateTableDialog(parent, request, definition, false);
    };
    dialog.ShowOutcome = [parent](const TCreateTableOutcome &outcome) {
        TSqlMessageForm form(parent);
        QString message = outcome.Message;
        // A non-empty error goes on its own line after the message, and a failed creation is shown
        // to the form as an error.
        if (!outcome.Error.isEmpty())
            message += QLatin1Char('\n') + outcome.Error;
        form.ShowSqlMessage(message, !outcome.Created);
        form.SetMessageSql(outcome.Sql);
        form.exec();
    };
    return dialog;
}
