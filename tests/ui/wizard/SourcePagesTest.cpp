// The source pages: what they list, preview and refuse, and what Back keeps.
#include "WizardEnv.h"

#include "session/UConvertSession.h"
#include "session/options/USourceSetOptions.h"
#include "session/options/UQuerySourceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Collects one header text per column, using an empty string where a column has no header item, so
// the list always has columnCount entries and compares position by position.
QStringList HeaderTexts(const QTableWidget *Grid)
{
    QStringList texts;
    for (int c = 0; c < Grid->columnCount(); ++c)
        texts.append(Grid->horizontalHeaderItem(c) != nullptr ? Grid->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

// Reads one column top to bottom, with an empty string for a missing cell, so row order and row
// count both take part in the comparison.
QStringList Column(const QTableWidget *Grid, int Column)
{
    QStringList texts;
    for (int r = 0; r < Grid->rowCount(); ++r)
        texts.append(Grid->item(r, Column) != nullptr ? Grid->item(r, Column)->text() : QString());
    return texts;
}

// Returns the name in column 1 of every row whose column 0 item is checked; every row must have
// items in columns 0 and 1, because neither is checked for null.
QStringList CheckedRows(const QTableWidget *Grid)
{
    QStringList names;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        if (Grid->item(r, 0)->checkState() == Qt::Checked)
            names.append(Grid->item(r, 1)->text());
    }
    return names;
}

} // namespace

// Drives the single-table source page on the SQLite file that WizardEnv::SetUp builds, which has
// the tables Customers and Orders and the view BigOrders.
TEST_F(WizardEnv, TablePageListsTablesThenViewsAndPreviewsTheChosenTable)
{
    Open(QStringLiteral("TableToTable"));
    // Made after Open, so Messages holds only the message boxes this test provokes.
    TModalAnswerer answerer;
    auto *tables = Control<QComboBox>(0, "cbbSourceTable");
    // SQLite has no schemas: no schema row, Show Views at the left edge.
    EXPECT_TRUE(Control<QComboBox>(0, "cbbSourceSchema")->isHidden());
    EXPECT_TRUE(Control<QLabel>(0, "lblSourceSchema")->isHidden());
    // Before Show Views is ticked only the two tables are listed; ticking it appends the view
    // after them rather than sorting it in.
    EXPECT_EQ(Items(tables), QStringList({QStringLiteral("Customers"), QStringLiteral("Orders")}));
    Control<QCheckBox>(0, "chkShowViews")->click();
    EXPECT_EQ(Items(tables),
              QStringList({QStringLiteral("Customers"), QStringLiteral("Orders"), QStringLiteral("BigOrders")}));

    // With no table chosen, Next is refused with exactly one message and page 0 stays visible.
    Click(Page(0), "btnNext");
    EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("choice or input table name")));
    EXPECT_TRUE(Page(0)->isVisible());

    // Choosing a table fills the preview at once: the headers follow the table's column order,
    // column 1 holds the names in insert order, no column is wider than 200 pixels, and the
    // session's current item takes the table's name.
    tables->setCurrentText(QStringLiteral("Customers"));
    auto *grid = Control<QTableWidget>(0, "grdData");
    EXPECT_EQ(HeaderTexts(grid), QStringList({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("city")}));
    EXPECT_EQ(Column(grid, 1), QStringList({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cyd")}));
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_LE(grid->columnWidth(c), 200);
    EXPECT_EQ(wizard->Session()->GetSourceSetOptions()->GetCurrent()->GetItemName(), QStringLiteral("Customers"));

    // A valid Next swaps the pages, and Back restores page 0 with the chosen table and the Show
    // Views tick kept.
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    EXPECT_FALSE(Page(0)->isVisible());
    Click(Page(1), "btnBack");
    ASSERT_TRUE(Page(0)->isVisible());
    EXPECT_EQ(tables->currentText(), QStringLiteral("Customers"));
    EXPECT_TRUE(Control<QCheckBox>(0, "chkShowViews")->isChecked());
    // Still one message, so neither the accepted Next nor Back raised another box.
    EXPECT_EQ(answerer.Messages.size(), 1);
}

// Drives the query source page: an empty query is refused, and the preview is read only when Show
// Data is clicked.
TEST_F(WizardEnv, QueryPageNeedsSqlAndShowsItsRowsOnShowData)
{
    Open(QStringLiteral("QueryToTable"));
    TModalAnswerer answerer;
    Click(Page(0), "btnNext");
    EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("Please input query.")));

    auto *sql = Control<QPlainTextEdit>(0, "edtSql");
    sql->setPlainText(QStringLiteral("select c.name, o.amount\nfrom Orders o join Customers c on c.id = o.customer"));
    auto *grid = Control<QTableWidget>(0, "grdData");
    // Typing alone reads nothing.
    EXPECT_TRUE(wizard->Session()->GetSourceSetOptions()->GetCurrent()->GetColumnNames().isEmpty());
    // Show Data runs the join: the headers come from the select list, and column 0 lists Ann and
    // Bob, the customers of orders 10 and 11.
    Click(Page(0), "btnGetFields");
    EXPECT_EQ(HeaderTexts(grid), QStringList({QStringLiteral("name"), QStringLiteral("amount")}));
    EXPECT_EQ(Column(grid, 0), QStringList({QStringLiteral("Ann"), QStringLiteral("Bob")}));

    // A query on a missing table raises a second message that carries the database's text naming
    // the table.
    sql->setPlainText(QStringLiteral("select x from nowhere"));
    Click(Page(0), "btnGetFields");
    ASSERT_EQ(answerer.Messages.size(), 2);
    EXPECT_TRUE(answerer.Messages.at(1).contains(QStringLiteral("nowhere"))) << answerer.Messages.at(1).toStdString();

    // Show Data is clicked before Next so that the valid query is read. After Back, the editor
    // still holds the SQL and the current options object is a TQuerySourceOptions with that SQL
    // and the item name Data.
    sql->setPlainText(QStringLiteral("select * from Orders"));
    Click(Page(0), "btnGetFields");
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    Click(Page(1), "btnBack");
    EXPECT_EQ(sql->toPlainText(), QStringLiteral("select * from Orders"));
    auto *query = dynamic_cast<TQuerySourceOptions *>(wizard->Session()->GetSourceSetOptions()->GetCurrent());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetSql(), QStringLiteral("select * from Orders"));
    EXPECT_EQ(query->GetItemName(), QStringLiteral("Data"));
}

// Runs the same source-set page checks for both kinds whose first page is SelectSourceDBSchemaDlg.
TEST_F(WizardEnv, SourceSetPageChoosesTablesAndViewsOfTheSchema)
{
    // Each pass calls Open, which replaces the previous wizard, and makes a new answerer, so the
    // messages of one kind never reach the other's checks.
    for (const QString kind : {QStringLiteral("TableSetToTable"), QStringLiteral("TableSetToTableSet")}) {
        SCOPED_TRACE(kind.toStdString());
        Open(kind);
        TModalAnswerer answerer;
        auto *grid = Control<QTableWidget>(0, "grdTableList");
        // On opening, every table is checked and views are not listed.
        EXPECT_EQ(CheckedRows(grid), QStringList({QStringLiteral("Customers"), QStringLiteral("Orders")}));
        Click(Page(0), "btnSelectNone");
        Control<QCheckBox>(0, "chkShowViews")->click();
        // Show Views lists the views after the tables and checks every row again.
        EXPECT_EQ(CheckedRows(grid),
                  QStringList({QStringLiteral("Customers"), QStringLiteral("Orders"), QStringLiteral("BigOrders")}));
        // With every row unchecked, Next is refused with one message and the page stays visible.
        Click(Page(0), "btnSelectNone");
        Click(Page(0), "btnNext");
        EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("Please select items.")));
        EXPECT_TRUE(Page(0)->isVisible());

        // Rows 1 and 2 are Orders and BigOrders, because views follow the tables in the list.
        grid->item(1, 0)->setCheckState(Qt::Checked);
        grid->item(2, 0)->setCheckState(Qt::Checked);
        Click(Page(0), "btnNext");
        ASSERT_TRUE(Page(1)->isVisible());
        // The first chosen table is the current item that the later pages work with.
        EXPECT_EQ(wizard->Session()->GetSourceSetOptions()->GetCurrent()->GetItemName(), QStringLiteral("Orders"));
        // Only the two checked rows become items of the source set.
        EXPECT_EQ(wizard->Session()->GetSourceSetOptions()->GetItemCount(), 2);
        Click(Page(1), "btnBack");
        // Back keeps exactly the rows checked before Next, and the first page never shows Back.
        EXPECT_EQ(CheckedRows(grid), QStringList({QStringLiteral("Orders"), QStringLiteral("BigOrders")}));
        EXPECT_TRUE(Page(0)->BackButton()->isHidden());
    }
}
