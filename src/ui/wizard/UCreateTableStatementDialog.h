// The create-table step of the destination page while the create-table dialog does not exist.
#pragma once

struct TCreateTableDialog;
class QWidget;

// Shows the statement the table creator builds for the proposed table (the mapped source table,
// or the source's columns with their types) and, on OK, lets the command run it; the outcome
// and the database's message appear in a message box. Nothing can be edited: the table is
// created as proposed.
TCreateTableDialog CreateTableStatementDialog(QWidget *Parent);
