// The create-table dialog as the object browser opens it: designing and creating an Access table,
// the validation messages, and view mode over an existing table.
#include "SqlUiFixture.h"

#include "db/UDBDictionary.h"
#include "db/UTableInfo.h"
#include "ddl/UCreateTableCommand.h"
#include "ddl/UNewTableCreator.h"
#include "ddl/UTableCreator.h"
#include "platform/dbc/Connection.h"
#include "ui/db/UCreateTableWindow.h"
#include "ui/sql/UCreateTableDlg.h"
#include "ui/sql/USqlMessageForm.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Helpers that drive the create-table dialog through its named child widgets, the way a user
// would, rather than through its setters.
class CreateTableDlgTest : public SqlUiTest
{
protected:
    // Looks a grid up by object name; findChild returns null when no child has that name.
    static QTableWidget *Grid(QDialog *dialog, const char *name)
    {
        return dialog->findChild<QTableWidget *>(QString::fromLatin1(name));
    }
    static void Click(QDialog *dialog, const char *name)
    {
        // The result of findChild is used unchecked, so the named button must exist.
        dialog->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
    }
    // Adds a row through the insert button and types its cells.
    static void AddColumn(QDialog *dialog, const QString &name, const QString &type, bool primaryKey = false)
    {
        QTableWidget *grid = Grid(dialog, "grdColumns");
        // Selecting the last row first makes the insert button put the new row after it, that is
        // at the end of the grid.
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        Click(dialog, "btnInsertColumn");
        // The insert leaves the new row current, so its index is read back rather than computed.
        const int row = grid->currentRow();
        grid->item(row, TCreateTableDlg::clmFieldName)->setText(name);
        grid->item(row, TCreateTableDlg::clmDataType)->setText(type);
        // A primary key is set only by ticking the PK cell's check box.
        if (primaryKey)
            grid->item(row, TCreateTableDlg::clmPK)->setCheckState(Qt::Checked);
    }
    static void AddIndex(QDialog *dialog, const QString &name, const QString &columns, const QString &type)
    {
        // Same steps as AddColumn on the index grid: select the last row, insert after it, then
        // type the name, the column list and the index type.
        QTableWidget *grid = Grid(dialog, "grdIndexes");
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        Click(dialog, "btnInsertIndex");
        const int row = grid->currentRow();
        grid->item(row, TCreateTableDlg::clmIndexName)->setText(name);
        grid->item(row, TCreateTableDlg::clmColumns)->setText(columns);
        grid->item(row, TCreateTableDlg::clmIndexType)->setText(type);
    }
    // The type names the Access side offers.
    QStringList AccessTypes() const
    {
        // Asks the factory for the Access table creator and takes its type names, so the test
        // covers whatever types that creator offers.
        return TDBObjectFactory::CreateByRole<TTableCreator>(QStringLiteral("Access"), QStringLiteral("TableCreator"))
            ->GetTypeNames();
    }
};

// Derives a column name from a type name: prefix c_, lower case, and every character outside a-z,
// 0-9 and underscore becomes an underscore, so "Text(255)" gives "c_text_255_".
QString ColumnName(const QString &type)
{
    QString name = QStringLiteral("c_") + type.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return name;
}

} // namespace

TEST_F(CreateTableDlgTest, CreatesAnAccessTableWithEveryTypeAKeyAndAUniqueIndex)
{
    // The new Access file's path is kept for checking with outside tools after the dialog has
    // closed.
    const QString file = ConnectNewTarget();
    const QStringList types = AccessTypes();
    // At least ten types are required, so the loop below puts a wide range of types into one
    // table.
    ASSERT_GE(types.size(), 10);
    std::shared_ptr<TSeenDialog> outcome;
    QString message, sql;
    // error starts true, so the later check that it is false fails unless the message form really
    // reported success.
    bool error = true;
    QString shownSql;
    // The handler runs when creator.Execute() below opens the create-table dialog; it fills in the
    // design and presses OK.
    AnswerNextDialog([&](QDialog *dialog) {
        ASSERT_NE(qobject_cast<TCreateTableDlg *>(dialog), nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"))->setText(QStringLiteral("t_all"));
        // id goes in first and is the key; the view-mode checks later expect it at row 0 and
        // ticked as key.
        AddColumn(dialog, QStringLiteral("id"), QStringLiteral("Integer"), true);
        for (const QString &type : types)
            AddColumn(dialog, ColumnName(type), type);
        // The unique index covers the column made for the first type.
        AddIndex(dialog, QStringLiteral("ux_text"), ColumnName(types.first()), QStringLiteral("UNIQUE"));
        // View SQL shows the statements without running them, View Form returns.
        auto *change = dialog->findChild<QToolButton *>(QStringLiteral("btnChangeView"));
        // The first menu action switches to SQL view; the text is captured so it can be compared
        // with the SQL the message form reports after the run.
        change->menu()->actions().at(0)->trigger();
        shownSql = dialog->findChild<QPlainTextEdit *>(QStringLiteral("synSql"))->toPlainText();
        // The caption names the view last chosen, "View SQL" while the design panel is hidden and
        // "View Form" once the second action returns to the design.
        EXPECT_EQ(change->text(), QStringLiteral("View SQL"));
        EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("pnlDesign"))->isHidden());
        change->menu()->actions().at(1)->trigger();
        EXPECT_EQ(change->text(), QStringLiteral("View Form"));
        // Registered before OK is clicked, so it answers the message form that reports the CREATE
        // result; outcome records whether that form appeared.
        outcome = AnswerNextDialog([&](QDialog *form) {
            auto *messageForm = qobject_cast<TSqlMessageForm *>(form);
            ASSERT_NE(messageForm, nullptr);
            message = messageForm->GetMessage();
            error = messageForm->IsError();
            sql = messageForm->GetMessageSql();
            form->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        Click(dialog, "OKBtn");
    });
    // Execute opens the dialog driven by the handler above and returns the name of the table it
    // created.
    TNewTableCreator creator(target.get(), CreateTableDialogFor(nullptr));
    EXPECT_EQ(creator.Execute(), QStringLiteral("t_all"));
    ASSERT_TRUE(outcome && outcome->Seen);
    EXPECT_EQ(message, QStringLiteral("Table created."));
    EXPECT_FALSE(error);
    EXPECT_TRUE(sql.contains(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive)) << sql.toStdString();
    // The SQL shown in the SQL view must be exactly the SQL that was run.
    EXPECT_EQ(shownSql, sql);

    // The file is checked by outside tools with the connection closed; it is reconnected below for
    // view mode.
    target->GetConnection()->disconnect();
    QString output;
    // The accessdb tool's check command must exit with 0; its output is printed when it does not.
    EXPECT_EQ(RunCommand(QStringLiteral(QM_BINARY_DIR "/accessdb/accessdb"), {QStringLiteral("check"), file}, output), 0)
        << output.toStdString();
    // mdb-schema prints the schema with its indexes in the postgres form, whose double-quoted
    // identifiers the checks below search for.
    ASSERT_EQ(RunCommand(QStringLiteral("mdb-schema"), {QStringLiteral("--indexes"), file, QStringLiteral("postgres")}, output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("\"t_all\""))) << output.toStdString();
    // Each generated column must appear quoted in the schema, showing that every offered type made
    // it into the table.
    for (const QString &type : types)
        EXPECT_TRUE(output.contains(QLatin1Char('"') + ColumnName(type) + QLatin1Char('"'))) << type.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive)) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("UNIQUE INDEX"), Qt::CaseInsensitive)) << output.toStdString();

    // View mode shows the table as the database describes it, indexes included, and OK changes
    // nothing.
    target->GetConnection()->connect();
    // The table info is read back from the dictionary, so view mode shows what the database holds
    // rather than what was designed.
    const std::unique_ptr<TTableInfo> info = target->GetDictionary()->GetTableInfo(QString(), QStringLiteral("t_all"));
    auto viewCreator = TDBObjectFactory::CreateByRole<TTableCreator>(QStringLiteral("Access"), QStringLiteral("TableCreator"));
    TCreateTableDialogRequest request;
    // A separate creator together with TableInfo makes the dialog open over the existing table.
    request.Creator = viewCreator.get();
    request.TableName = QStringLiteral("t_all");
    request.TableInfo = info.get();
    QStringList names, indexRows;
    bool idKey = false, viewOnly = false, insertHidden = false;
    QString tableName;
    AnswerNextDialog([&](QDialog *dialog) {
        viewOnly = qobject_cast<TCreateTableDlg *>(dialog)->IsViewOnly();
        insertHidden = dialog->findChild<QToolButton *>(QStringLiteral("btnInsertColumn"))->isHidden();
        tableName = dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"))->text();
        QTableWidget *columns = Grid(dialog, "grdColumns");
        // Records every column name and whether the id row is ticked as key.
        for (int r = 0; r < columns->rowCount(); ++r) {
            names << columns->item(r, TCreateTableDlg::clmFieldName)->text();
            if (names.last() == QLatin1String("id"))
                idKey = columns->item(r, TCreateTableDlg::clmPK)->checkState() == Qt::Checked;
        }
        QTableWidget *indexes = Grid(dialog, "grdIndexes");
        // Each index row is joined as name|columns|type so one contains check can match it.
        for (int r = 0; r < indexes->rowCount(); ++r)
            indexRows << indexes->item(r, 0)->text() + QLatin1Char('|') + indexes->item(r, 1)->text() + QLatin1Char('|')
                             + indexes->item(r, 2)->text();
        Click(dialog, "OKBtn");
    });
    TTableInfo design;
    // Called with true the dialog opens view-only, as checked below; OK there yields false, so no
    // design is handed back to create.
    EXPECT_FALSE(ShowCreateTableDialog(nullptr, request, design, true));
    EXPECT_TRUE(viewOnly);
    EXPECT_TRUE(insertHidden);
    EXPECT_EQ(tableName, QStringLiteral("t_all"));
    // One row per offered type plus the id row.
    EXPECT_EQ(names.size(), types.size() + 1);
    EXPECT_EQ(names.value(0), QStringLiteral("id"));
    EXPECT_TRUE(idKey);
    EXPECT_TRUE(indexRows.contains(QStringLiteral("ux_text|") + ColumnName(types.first()) + QStringLiteral("|UNIQUE")))
        << indexRows.join(QLatin1Char(' ')).toStdString();
}

TEST_F(CreateTableDlgTest, ValidationMessagesNameTheRowsAndNothingIsCreated)
{
    ConnectNewTarget();
    struct TCase
    {
        QString TableName;
        QStringList Columns; // name:type
        QString Expected;
    };
    // Each case puts one fault into the design; rows are counted from 1, so the second column with
    // an empty name reports "Row: 2", and a repeated name reports both rows.
    const TCase cases[] = {
        {QString(), {QStringLiteral("id:Integer")}, QStringLiteral("Please input Table Name")},
        {QStringLiteral("t"), {}, QStringLiteral("No Field, Please add")},
        {QStringLiteral("t"), {QStringLiteral("id:Integer"), QStringLiteral(":Integer")},
         QStringLiteral("Please input Field Name, Row: 2")},
        {QStringLiteral("t"), {QStringLiteral("id:")}, QStringLiteral("Please select Data Type, Row: 1")},
        {QStringLiteral("t"), {QStringLiteral("id:Integer"), QStringLiteral("id:Text(255)")},
         QStringLiteral("Duplicate column name \"id\" at row 1 and row 2")},
    };
    for (const TCase &c : cases) {
        QString shown;
        AnswerNextDialog([&](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"))->setText(c.TableName);
            for (const QString &column : c.Columns)
                AddColumn(dialog, column.section(QLatin1Char(':'), 0, 0), column.section(QLatin1Char(':'), 1));
            // Registered inside the dialog handler so it catches the message box that OK raises,
            // and records its text before accepting it.
            AnswerNextDialog([&](QDialog *box) {
                shown = qobject_cast<QMessageBox *>(box)->text();
                box->accept();
            });
            Click(dialog, "OKBtn");
            // The design stays open for correcting; Cancel ends without a table.
            EXPECT_TRUE(dialog->isVisible());
            Click(dialog, "CancelBtn");
        });
        TNewTableCreator creator(target.get(), CreateTableDialogFor(nullptr));
        // Cancel after a failed OK makes Execute return an empty name.
        EXPECT_EQ(creator.Execute(), QString());
        EXPECT_EQ(shown, c.Expected);
    }
    // After all cases the target still has no tables, so no failed validation reached the
    // database.
    EXPECT_TRUE(target->GetDictionary()->GetTables(QString()).isEmpty());
}

// Editing the grids: rows go in after the selected one, Delete asks for a selection, and clearing
// Not Null clears the key and auto increment that need it.
TEST_F(CreateTableDlgTest, GridEditing)
{
    // A Sqlite creator is enough here; the dialog is driven directly through its methods instead
    // of through a creator's Execute.
    auto creator = TDBObjectFactory::CreateByRole<TTableCreator>(QStringLiteral("Sqlite"), QStringLiteral("TableCreator"));
    TCreateTableDlg dialog;
    dialog.SetTableCreator(creator.get());
    StringList columns;
    // "a b" is not a valid name and has no type, and the second entry already holds the name the
    // first will be turned into.
    columns.addPair(QStringLiteral("a b"), QString());
    columns.addPair(QStringLiteral("a_b"), QStringLiteral("INTEGER"));
    dialog.SetColumns(columns);
    dialog.FillColumns();
    QTableWidget *grid = dialog.findChild<QTableWidget *>(QStringLiteral("grdColumns"));
    ASSERT_EQ(grid->rowCount(), 2);
    // Names are made valid for the kind and unique; an empty type takes the kind's default.
    EXPECT_EQ(grid->item(0, TCreateTableDlg::clmFieldName)->text(), QStringLiteral("a_b"));
    // The clash is resolved by adding _1 to the later row's name.
    EXPECT_EQ(grid->item(1, TCreateTableDlg::clmFieldName)->text(), QStringLiteral("a_b_1"));
    EXPECT_EQ(grid->item(0, TCreateTableDlg::clmDataType)->text(), creator->GetDefaultTypeText());

    // With row 0 current, the insert goes in at row 1, becomes current and starts with an empty
    // name.
    grid->setCurrentCell(0, 0);
    dialog.InsertColumn();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->item(1, TCreateTableDlg::clmFieldName)->text(), QString());
    // Removed again so row 1 is once more the a_b_1 row for the check-box test.
    grid->removeRow(1);

    for (int column : {int(TCreateTableDlg::clmNotNull), int(TCreateTableDlg::clmPK), int(TCreateTableDlg::clmAutoInc)})
        grid->item(1, column)->setCheckState(Qt::Checked);
    // Unticking Not Null alone must also clear the key and auto increment ticked just before.
    grid->item(1, TCreateTableDlg::clmNotNull)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(grid->item(1, TCreateTableDlg::clmPK)->checkState(), Qt::Unchecked);
    EXPECT_EQ(grid->item(1, TCreateTableDlg::clmAutoInc)->checkState(), Qt::Unchecked);

    // With no current cell, Delete has nothing to remove and asks for a selection instead, leaving
    // both rows.
    grid->setCurrentCell(-1, -1);
    QString shown;
    AnswerNextDialog([&](QDialog *box) {
        shown = qobject_cast<QMessageBox *>(box)->text();
        box->accept();
    });
    dialog.DeleteColumn();
    EXPECT_EQ(shown, QStringLiteral("Please select the COLUMN you want to delete."));
    EXPECT_EQ(grid->rowCount(), 2);
    grid->setCurrentCell(0, 0);
    // With row 0 current, Delete removes it, leaving one row.
    dialog.DeleteColumn();
    EXPECT_EQ(grid->rowCount(), 1);
}
