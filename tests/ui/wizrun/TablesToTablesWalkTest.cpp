// Tables To Tables through the real pages: every source table paired with the destination table
// of its name or "To Be Created", a table's column map edited in the Map Fields dialog, the run
// creating the missing table, and the map showing the created table afterwards.
#include "../wizard/WizardEnv.h"

#include "platform/dbc/Query.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UMapFieldsDlg.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/db/UViewDataForm.h"
#include "ui/wizard/USummaryDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the Tables To Tables walk, adding a row count on the destination and a real mouse
// click on a grid cell to the wizard environment.
class TablesToTablesWalkTest : public WizardEnv
{
protected:
    // Counts the rows of a destination table through the destination connection; the name is
    // wrapped in brackets, and the single field comes back as text and is converted with toInt.
    int Count(const QString &Table) const
    {
        dbc::Query query(dest->GetConnection());
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM [") + Table + QStringLiteral("]"));
        query.open();
        return query.field(0).asString().toInt();
    }

    // Clicks the centre of the cell's rectangle on the grid's viewport, so the grid's own mouse
    // handling decides what opens, and processes events so any dialog or message has been handled
    // before the call returns.
    static void ClickCell(QTableWidget *Grid, int Row, int Column)
    {
        const QRect rect = Grid->visualItemRect(Grid->item(Row, Column));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
};

TEST_F(TablesToTablesWalkTest, TablesArePairedMappedCreatedAndConverted)
{
    Open(QStringLiteral("TableSetToTableSet"));
    Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());
    Click(Page(1), "btnNext");
    ASSERT_TRUE(Page(2)->isVisible());

    // Column 0 is hidden, column 1 holds the source table, column 2 its destination and column 3
    // the cell that opens the Map Fields dialog.
    auto *tables = Control<QTableWidget>(2, "grdTables");
    ASSERT_EQ(tables->rowCount(), 2);
    EXPECT_EQ(tables->item(0, 1)->text(), QStringLiteral("Customers"));
    EXPECT_EQ(tables->item(0, 2)->text(), QStringLiteral("Customers"));
    EXPECT_EQ(tables->item(1, 1)->text(), QStringLiteral("Orders"));
    EXPECT_EQ(tables->item(1, 2)->text(), QStringLiteral("To Be Created"));
    EXPECT_TRUE(tables->isColumnHidden(0));
    EXPECT_TRUE(Control<QPushButton>(2, "btnSelectAll")->isHidden());

    // The answerer handles the modal windows that open during the walk: OnDialog gets each dialog,
    // and Messages is expected to collect the texts of the messages shown.
    TModalAnswerer answerer;
    // The "..." of a source table shows its rows.
    int shownRows = -1;
    answerer.OnDialog = [&](QDialog *dialog) {
        if (auto *view = qobject_cast<TViewDataForm *>(dialog)) {
            shownRows = view->GetModel()->rowCount();
            view->reject();
        }
    };
    // The show-data button sits inside the cell widget of the Orders source cell in row 1.
    auto *showOrders = tables->cellWidget(1, 1)->findChild<QToolButton *>(QStringLiteral("btnShowSourceData"));
    ASSERT_NE(showOrders, nullptr);
    showOrders->click();
    // Orders holds 2 source rows, the same 2 the run later copies into the created table.
    EXPECT_EQ(shownRows, 2);

    // Orders has no destination table yet, so asking for its field map only shows the warning and
    // opens no dialog.
    ClickCell(tables, 1, 3);
    EXPECT_EQ(answerer.Messages, QStringList(QStringLiteral("You need choice a destination item before config fields.")));

    int mappedRows = -1;
    answerer.OnDialog = [&](QDialog *dialog) {
        if (qobject_cast<TMapFieldsDlg *>(dialog) == nullptr)
            return;
        auto *fields = dialog->findChild<QTableWidget *>(QStringLiteral("grdFields"));
        mappedRows = fields->rowCount();
        // The city stays out of Customers.
        fields->item(2, 0)->setCheckState(Qt::Unchecked);
        dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    };
    ClickCell(tables, 0, 3);
    EXPECT_EQ(mappedRows, 3);
    // Cleared so later dialogs are not answered by the Map Fields handler, which would capture
    // locals of this test.
    answerer.OnDialog = {};

    Click(Page(2), "btnNext");
    ASSERT_TRUE(wizard->SummaryPage()->isVisible());
    Click(wizard->SummaryPage(), "btnNext");
    TConvertDlg *run = wizard->RunPage();
    EXPECT_EQ(run->ViewButton()->text(), QStringLiteral("View Last"));
    const QString output = run->findChild<QPlainTextEdit *>(QStringLiteral("memOutput"))->toPlainText();
    EXPECT_TRUE(output.contains(QLatin1String("Succeeded 2 tables"))) << output.toStdString();
    // All 3 Customers rows arrive even with the city left out; only that column is empty.
    EXPECT_EQ(Count(QStringLiteral("Customers")), 3);
    EXPECT_EQ(Count(QStringLiteral("Orders")), 2);
    dbc::Query city(dest->GetConnection());
    city.setSql(QStringLiteral("SELECT COUNT(*) FROM Customers WHERE city IS NULL"));
    city.open();
    // All 3 rows are NULL in city, which proves the unchecked field stayed unmapped.
    EXPECT_EQ(city.field(0).asString().toInt(), 3);
    // The map shows the table the run created.
    EXPECT_EQ(tables->item(1, 2)->text(), QStringLiteral("Orders"));
}

} // namespace
