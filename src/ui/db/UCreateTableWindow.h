// Where the object browser opens the create-table dialog.
#pragma once

class QWidget;
class TTableInfo;
struct TCreateTableDialog;
struct TCreateTableDialogRequest;

// Shows the create-table dialog for request: to design a new table (definition receives the
// design; true when the user pressed OK), or with viewOnly to show an existing table's structure
// (request.TableInfo) without changing anything. This is the one place the dialog is opened
// from; until the dialog exists it says so and returns false.
bool ShowCreateTableDialog(QWidget *parent, const TCreateTableDialogRequest &request, TTableInfo &definition,
                           bool viewOnly);

// The create-table dialog as the table-creation commands use it (TNewTableCreator): its design
// step is ShowCreateTableDialog, its outcome a message box with the statements run.
TCreateTableDialog CreateTableDialogFor(QWidget *parent);
