// Opening the create-table dialog for a new table and creating what the user designed.
#pragma once

#include "db/UTableInfo.h"
#include "util/StringList.h"
#include "util/UObject.h"

#include <QString>

#include <functional>
#include <memory>

class TDBDictionary;
class TTableCreateHelper;
class TTableCreator;

// What the create-table dialog starts from.
struct TCreateTableDialogRequest
{
    // Supplies the type names, capabilities and name rules of the database kind.
    TTableCreator *Creator = nullptr;
    // Offers the schemas of the database; may be null.
    const TDBDictionary *Dictionary = nullptr;
    QString Schema;
    // Already the creator's valid table name.
    QString TableName;
    // A definition to show as it is (a mapped source table, or the user's last design); when
    // null the dialog shows Columns.
    const TTableInfo *TableInfo = nullptr;
    // Column name=type text rows.
    StringList Columns;
};

// What happened when a designed table was created, as the dialog reports it to the user.
struct TCreateTableOutcome
{
    bool Created = false;
    // "Table created." or "Table create failed.".
    QString Message;
    // The database's message when a statement failed; empty otherwise.
    QString Error;
    // The statements that were run.
    QString Sql;
};

// The create-table dialog as the commands see it; the window that implements it belongs to the
// user interface.
struct TCreateTableDialog
{
    // Shows the design modally, filled from the request; true when the user pressed OK, with the
    // table the user designed in definition.
    std::function<bool(const TCreateTableDialogRequest &request, TTableInfo &definition)> Design;
    // Shows the outcome of creating the designed table.
    std::function<void(const TCreateTableOutcome &outcome)> ShowOutcome;
};

// Opens the create-table dialog, either with a mapped source table or with a list of columns,
// and creates the table the user designed. A design that cannot be created is shown again as
// the user left it, so that it can be corrected; only Cancel ends without a table.
class TCreateTableCommand : public TObject
{
public:
    explicit TCreateTableCommand(TCreateTableDialog dialog);
    ~TCreateTableCommand() override;

    // Shows the dialog with a mapped definition; true when a table was created.
    bool Execute(TTableCreator &creator, const TDBDictionary *dictionary, const TTableInfo &info);
    // Shows the dialog with the helper's columns (see BuildColumnList) under the helper's table
    // name; true when a table was created.
    bool Execute(TTableCreator &creator, const TDBDictionary *dictionary, const QString &schema,
                 const TTableCreateHelper &helper);

    // The name of the table the last Execute created; empty when it created none.
    const QString &GetCreatedTableName() const { return CreatedTableName; }

    // The columns the dialog shows, as name=type text: the helper's typed columns when it has
    // any, otherwise its column names with the creator's default type. An empty name becomes
    // "Field_" + its position (from 1), and a repeated name gets "_2", "_3" … until it is unused.
    static StringList BuildColumnList(const TTableCreateHelper &helper, const TTableCreator &creator);
    // Creates the designed table with its indexes through the creator. A statement the database
    // refuses gives a failed outcome with the database's message; indexes are made only when the
    // table was.
    static TCreateTableOutcome CreateTable(TTableCreator &creator, TTableInfo &definition);

private:
    bool ShowUntilCreated(TCreateTableDialogRequest &request);

    TCreateTableDialog Dialog;
    QString CreatedTableName;
    // The creator refers to the last design without owning it.
    std::unique_ptr<TTableInfo> Definition;
};
