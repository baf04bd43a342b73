#include "ui/db/UCreateTableWindow.h"

#include "ddl/UCreateTableCommand.h"
#include "ui/db/UUiMessages.h"

bool ShowCreateTableDialog(QWidget *parent, const TCreateTableDialogRequest &, TTableInfo &, bool viewOnly)
{
    ShowInfoMessage(parent, viewOnly ? QStringLiteral("View Table Struct is not available yet.")
                                     : QStringLiteral("Create Table is not available yet."));
    return false;
}

TCreateTableDialog CreateTableDialogFor(QWidget *parent)
{
    TCreateTableDialog dialog;
    dialog.Design = [parent](const TCreateTableDialogRequest &request, TTableInfo &definition) {
        return ShowCreateTableDialog(parent, request, definition, false);
    };
    dialog.ShowOutcome = [parent](const TCreateTableOutcome &outcome) {
        QString text = outcome.Message;
        if (!outcome.Error.isEmpty())
            text += QStringLiteral("\n\n") + outcome.Error;
        text += QStringLiteral("\n\n") + outcome.Sql;
        if (outcome.Created)
            ShowInfoMessage(parent, text);
        else
            ShowErrorMessage(parent, text);
    };
    return dialog;
}
