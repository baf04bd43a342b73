// Tables To Tables over every Northwind table into a new, empty Access file: every table is
// created by the run and holds the source's rows.
#include "WizrunEnv.h"

#include "db/UDBDictionary.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertWizard.h"
#include "ui/wizard/USummaryDlg.h"
#include "ui/wizard/UWizardDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// Clicks the button named Name on Page, then handles the events the click posted, so a page change
// or a run it starts has taken effect before the test reads the next page.
void Click(QWidget *Page, const char *Name)
{
    Page->findChild<QAbstractButton *>(QLatin1String(Name))->click();
    QApplication::processEvents();
}

// Counts the rows of Table through Side's own connection. The name is bracketed so that names with
// spaces or reserved words still parse. The count is read as text and turned into an int.
int Count(TDBObjectFactory &Side, const QString &Table)
{
    dbc::Query query(Side.GetConnection());
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM [") + Table + QStringLiteral("]"));
    query.open();
    return query.field(0).asString().toInt();
}

TEST_F(WizrunEnv, TablesToTablesCreatesEveryNorthwindTableWithItsRows)
{
    QM_REQUIRE_FIXTURES();
    MakeNorthwindSource();
    MakeTarget(false);
    LogOn();
    // The source's table list is what every later check compares with. At least eight tables must
    // be there, so an empty or half-loaded fixture fails here.
    const QStringList tables = source->GetDictionary()->GetTables(QString());
    ASSERT_GE(tables.size(), 8);

    std::unique_ptr<TConvertWizard> wizard = TConvertWizard::Create(QStringLiteral("TableSetToTableSet"));
    const std::vector<TWizardDlg *> &pages = wizard->Pages();
    pages.front()->show();
    Click(pages.at(0), "btnNext");
    Click(pages.at(1), "btnNext");
    auto *map = pages.at(2)->findChild<QTableWidget *>(QStringLiteral("grdTables"));
    // The tables page has one row per source table. Column 2 holds the action, and with an empty
    // target every row must be created.
    ASSERT_EQ(map->rowCount(), tables.size());
    for (int row = 0; row < map->rowCount(); ++row)
        EXPECT_EQ(map->item(row, 2)->text(), QStringLiteral("To Be Created")) << row;
    Click(pages.at(2), "btnNext");
    ASSERT_TRUE(wizard->SummaryPage()->isVisible());
    Click(wizard->SummaryPage(), "btnNext");

    const QString output = wizard->RunPage()->findChild<QPlainTextEdit *>(QStringLiteral("memOutput"))->toPlainText();
    // The run reports the count it managed, for example "Succeeded 13 tables" when 13 tables were
    // read from the source.
    EXPECT_TRUE(output.contains(QStringLiteral("Succeeded %1 tables").arg(tables.size()))) << output.toStdString();
    const QStringList created = dest->GetDictionary()->GetTables(QString());
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        // Names are matched ignoring case, so a change of case alone by the target does not fail
        // the test.
        ASSERT_TRUE(created.contains(table, Qt::CaseInsensitive));
        EXPECT_EQ(Count(*dest, table), Count(*source, table));
    }
}

} // namespace
