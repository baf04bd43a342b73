// Query To Table and Similar Tables To 1 Table on Northwind through the real pages, from the
// first page to the end of the run page. The Access file is read back by the independent reader
// and compared with what SQLite itself returns; the saved session reopens at the summary with its
// settings, and the command line's run of the same session leaves the same table.
#include "../../e2e/AccessOracle.h"
#include "../wizard/WizardEnv.h"
#include "WizrunEnv.h"

#include "app/UConvertSessionCmdHandler.h"
#include "db/UTableInfo.h"
#include "ddl/UTableInfoMapper.h"
#include "engine/UDBConvertObjectFactory.h"
#include "session/UConvertSession.h"
#include "ui/wizard/UConvertDlg.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/USummaryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

class NorthwindWalksTest : public WizrunEnv
{
protected:
    // The wizard is destroyed before the base class tears down, so it never outlives what that
    // teardown releases.
    void TearDown() override
    {
        wizard.reset();
        WizrunEnv::TearDown();
    }

    // Makes the wizard of kind ConvertType and shows its first page. Page(0) below is that page.
    void Open(const QString &ConvertType)
    {
        wizard = TConvertWizard::Create(ConvertType);
        wizard->Pages().front()->show();
    }

    // at() throws on an index past the last page instead of reading beyond the vector.
    TWizardDlg *Page(int Index) const { return wizard->Pages().at(size_t(Index)); }

    // On the destination page of four columns: each column maps to the field of its name, the
    // third (the order date) with the format read from its values; then Replace and Next.
    void MapByNameAndReplace()
    {
        auto *fields = Control<QTableWidget>(Page(1), "grdFields");
        // A fatal failure here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_EQ(fields->rowCount(), 4);
        // Grid column 1 holds the source column and column 2 the destination field. Equal texts
        // mean the column was mapped by name.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(fields->item(row, 2)->text(), fields->item(row, 1)->text()) << row;
        // Row 2 is the order date; column 3 holds the format proposed for it.
        EXPECT_EQ(fields->item(2, 3)->text(), QStringLiteral("yyyy-mm-dd hh:mi:ss.nnn"));
        Control<QComboBox>(Page(1), "cbbLoadType")->setCurrentText(QStringLiteral("Replace"));
        WizardEnv::Click(Page(1), "btnNext");
    }

    template <class T> T *Control(QWidget *Page, const char *Name) const
    {
        // findChild searches all of the page's descendants by object name. A missing control is
        // recorded with its name, but the test goes on and the caller gets null.
        T *control = Page->findChild<T *>(QLatin1String(Name));
        EXPECT_NE(control, nullptr) << Name;
        return control;
    }

    // Types Text into Editor as a person would, Return between the lines.
    static void Type(QWidget *Editor, const QString &Text)
    {
        // Text without a newline is one line typed with no Return. A trailing newline gives an
        // empty last line, which still yields a Return.
        const QStringList lines = Text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(Editor, Qt::Key_Return);
            QTest::keyClicks(Editor, lines.at(i));
        }
    }

    // Read afresh at each call, so it shows the run page's output as it stands now.
    QString RunOutput() const { return Control<QPlainTextEdit>(wizard->RunPage(), "memOutput")->toPlainText(); }

    // Saves the session as Save Session does and closes the wizard.
    QString SaveAndClose(const QString &Name)
    {
        const QString file = Path(Name);
        wizard->ViewConfiguration()->FormMapper().SaveAll();
        wizard->Session()->SaveToFile(file);
        // The wizard is destroyed once the file is written, so a reload starts from a new wizard
        // with nothing kept in memory.
        wizard.reset();
        return file;
    }

    // Runs the session file the command line's way.
    void RunFromCommandLine(const QString &File)
    {
        // The convert factories wrap the same connections as the fixture's source and dest. The
        // command line therefore reads the same SQLite file and writes the same Access file the
        // wizard used.
        TDBConvertObjectFactory sourceConvert(source->GetConnection());
        TDBConvertObjectFactory destConvert(dest->GetConnection());
        TConvertSessionCmdHandler handler(sessionFactory.get());
        handler.SetConvertObjectFactories(&sourceConvert, &destConvert);
        handler.SetDBObjectFactories(source.get(), dest.get());
        // Only an expectation, so a failed run still lets the caller compare the table and report
        // the rows.
        EXPECT_TRUE(handler.Run(File, Path(QStringLiteral("cmdline.log"))));
    }

    // What SQLite returns for Sql, in the reader's text form for the columns of the Access table
    // Table (matched by name, in the table's column order), sorted as AccessOracle::Rows sorts.
    QStringList SourceRows(const QString &Sql, const QString &Table) const
    {
        // The reader's column list (names and types) for the Access table sets both the order and
        // the text form of each value.
        const QJsonObject access = AccessOracle::Table(targetFile, Table);
        sqlite3 *db = nullptr;
        // Opened read-only straight from the file, so the expected rows come from SQLite itself,
        // not from the program's own reading of the source.
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(sourceFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, Sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QHash<QString, int> sourceColumn;
        // Query columns are keyed by lower-cased name. With kJoin, "orderid" maps to 0 and
        // "companyname" to 1, so Access names match whatever their case.
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            sourceColumn.insert(QString::fromUtf8(sqlite3_column_name(statement, c)).toLower(), c);
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (const QJsonValue column : access.value(QLatin1String("columns")).toArray()) {
                const QString name = column.toObject().value(QLatin1String("name")).toString();
                // A column that Access has but the query lacks gives -1, and the expectation names
                // it.
                const int c = sourceColumn.value(name.toLower(), -1);
                EXPECT_GE(c, 0) << name.toStdString();
                values.append(AccessOracle::SourceText(Value(statement, c), column.toObject().value(QLatin1String("type")).toString()));
            }
            rows.append(values.join(u'|'));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        // Sorting makes the comparison ignore the order in which SQLite and Access return rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Converts the cell's SQLite storage class to a QVariant: integers as 64-bit, reals as double,
    // NULL as an invalid QVariant. Text and blobs are read through the cell's UTF-8 text.
    static QVariant Value(sqlite3_stmt *Statement, int Column)
    {
        switch (sqlite3_column_type(Statement, Column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(Statement, Column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(Statement, Column));
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(Statement, Column))));
        }
    }

    std::unique_ptr<TConvertWizard> wizard;
};

// The query of the first test. Its three lines are typed with Return between them, and the same
// string is the expected editor text and the query for the expected rows.
const QString kJoin = QStringLiteral(
    "select o.OrderID, c.CompanyName, o.OrderDate, o.Freight\n"
    "from Orders o join Customers c on c.CustomerID = o.CustomerID\n"
    "where o.ShipCountry = 'France'");

TEST_F(NorthwindWalksTest, QueryToTableWithAJoinIntoATableMadeOnTheWay)
{
    QM_REQUIRE_FIXTURES();
    QM_REQUIRE_ORACLE();
    MakeNorthwindSource();
    MakeTarget(false);
    LogOn();
    TModalAnswerer answerer;

    // The query typed into the editor; a wrong column is reported by the source when checked.
    Open(QStringLiteral("QueryToTable"));
    auto *sql = Control<QPlainTextEdit>(Page(0), "edtSql");
    // One letter is dropped from CompanyName, so the source rejects the query at Get Fields.
    Type(sql, QString(kJoin).replace(QLatin1String("c.CompanyName"), QLatin1String("c.CompanyNam")));
    WizardEnv::Click(Page(0), "btnGetFields");
    // Exactly one message, and it must come from the source naming the unknown column.
    ASSERT_EQ(answerer.Messages.size(), 1);
    EXPECT_TRUE(answerer.Messages.first().contains(QLatin1String("CompanyNam"))) << answerer.Messages.first().toStdString();
    // Mended in place: the name gets its last letter.
    QTextCursor cursor = sql->document()->find(QStringLiteral("c.CompanyNam"));
    ASSERT_FALSE(cursor.isNull());
    cursor.clearSelection();
    sql->setTextCursor(cursor);
    QTest::keyClicks(sql, QStringLiteral("e"));
    EXPECT_EQ(sql->toPlainText(), kJoin);
    WizardEnv::Click(Page(0), "btnGetFields");
    // Still one message: the mended query opened without error.
    EXPECT_EQ(answerer.Messages.size(), 1);
    auto *preview = Control<QTableWidget>(Page(0), "grdData");
    EXPECT_EQ(preview->columnCount(), 4);
    // Ten preview rows, while the run later loads more than fifty, so the preview shows only part
    // of the result.
    EXPECT_EQ(preview->rowCount(), 10);
    EXPECT_EQ(preview->horizontalHeaderItem(1)->text(), QStringLiteral("CompanyName"));
    WizardEnv::Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());

    // No table of the query yet: made through the create-table dialog, named there.
    auto *table = Control<QComboBox>(Page(1), "cbbDestTable");
    // Index -1: no table is chosen on arrival, since the target holds none made for this query.
    EXPECT_EQ(table->currentIndex(), -1);
    QString outcome;
    QHash<QString, QString> proposed;
    // The create-table dialog comes first. It records each proposed type by column name (grid
    // columns 0 and 1), renames the table and confirms. The message form that follows gives the
    // outcome text and is closed.
    answerer.OnDialog = [&](QDialog *dialog) {
        if (dialog->objectName() == QLatin1String("TCreateTableDlg")) {
            const auto *columns = dialog->findChild<QTableWidget *>(QStringLiteral("grdColumns"));
            for (int row = 0; row < columns->rowCount(); ++row)
                proposed.insert(columns->item(row, 0)->text(), columns->item(row, 1)->text());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"));
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("FrenchOrders"));
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        } else if (dialog->objectName() == QLatin1String("TSqlMessageForm")) {
            outcome = dialog->findChild<QLabel *>(QStringLiteral("txtMessage"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        }
    };
    WizardEnv::Click(Page(1), "btnNewTable");
    // Cleared so that dialogs later in the test are not renamed or closed by this handler.
    answerer.OnDialog = {};
    EXPECT_EQ(outcome, QStringLiteral("Table created."));
    EXPECT_EQ(table->currentText(), QStringLiteral("FrenchOrders"));
    // A column taken straight from a table column is proposed as that table would make it: the
    // order date a date, as Table To Table makes it from Orders, though its values are read as text.
    TTableInfoMapper tablePath(source->GetDictionary());
    // The mapping Table To Table applies to Orders is computed here. It must give OrderDate the
    // same type the dialog proposed.
    const auto orders = tablePath.Map(QStringLiteral("Sqlite"), QString(), QStringLiteral("Orders"), QString(),
                                      dest->GetDBTypeName(), QStringLiteral("Orders"));
    EXPECT_EQ(orders->FieldTypes.value(QStringLiteral("OrderDate")), QStringLiteral("datetime"));
    EXPECT_EQ(proposed.value(QStringLiteral("OrderDate")), QStringLiteral("datetime"));
    EXPECT_EQ(proposed.value(QStringLiteral("OrderID")), QStringLiteral("integer"));
    EXPECT_EQ(proposed.value(QStringLiteral("CompanyName")), QStringLiteral("memo"));
    ASSERT_NO_FATAL_FAILURE(MapByNameAndReplace());

    TSummaryDlg *summary = wizard->SummaryPage();
    ASSERT_TRUE(summary->isVisible());
    EXPECT_TRUE(Control<QPlainTextEdit>(summary, "memSummary")->toPlainText().contains(QLatin1String("FrenchOrders")));
    // Three allowed errors is a value away from the default, so the reloaded session can be seen
    // to keep it.
    Control<QSpinBox>(summary, "edtErrorsToAllow")->setValue(3);
    WizardEnv::Click(summary, "btnNext");

    // Built after the run, because the reader takes the column list from the Access table the run
    // created.
    const QStringList expected = SourceRows(kJoin, QStringLiteral("FrenchOrders"));
    ASSERT_GT(expected.size(), 50);
    // The run's record total must equal the number of rows the source query returns.
    EXPECT_TRUE(RunOutput().contains(QStringLiteral("Total Convert Records: %1").arg(expected.size()))) << RunOutput().toStdString();
    EXPECT_EQ(AccessOracle::Rows(targetFile, QStringLiteral("FrenchOrders")), expected);
    EXPECT_EQ(AccessOracle::ColumnTypes(AccessOracle::Table(targetFile, QStringLiteral("FrenchOrders"))).value(QStringLiteral("OrderDate")),
              QStringLiteral("datetime"));

    const QString file = SaveAndClose(QStringLiteral("french.ulq"));
    wizard = TConvertWizard::Create(QStringLiteral("QueryToTable"));
    bool checked = false;
    // The checks are queued to run while LoadSession has the wizard open, and Cancel ends it.
    // checked is read after LoadSession returns, so it proves the checks ran.
    WizardEnv::Later([&] {
        TSummaryDlg *loaded = wizard->SummaryPage();
        EXPECT_TRUE(loaded->isVisible());
        EXPECT_EQ(Control<QSpinBox>(loaded, "edtErrorsToAllow")->value(), 3);
        EXPECT_EQ(Control<QTableWidget>(loaded, "grdPreview")->rowCount(), 10);
        WizardEnv::Click(loaded, "btnBack");
        EXPECT_EQ(Control<QComboBox>(Page(1), "cbbDestTable")->currentText(), QStringLiteral("FrenchOrders"));
        EXPECT_EQ(Control<QComboBox>(Page(1), "cbbLoadType")->currentText(), QStringLiteral("Replace"));
        WizardEnv::Click(Page(1), "btnBack");
        EXPECT_EQ(Control<QPlainTextEdit>(Page(0), "edtSql")->toPlainText(), kJoin);
        checked = true;
        WizardEnv::Click(Page(0), "btnCancel");
    });
    wizard->LoadSession(file);
    EXPECT_TRUE(checked);
    wizard.reset();

    // Replace was saved with the session, so the command line's run empties the table again and
    // the rows equal expected rather than doubled.
    RunFromCommandLine(file);
    EXPECT_EQ(AccessOracle::Rows(targetFile, QStringLiteral("FrenchOrders")), expected);
}

// Three tables of the same columns (the orders of each year) into one Access table that already
// holds a row: Replace empties it once, not once per source table.
TEST_F(NorthwindWalksTest, SimilarTablesOfEachYearIntoOneTable)
{
    QM_REQUIRE_FIXTURES();
    QM_REQUIRE_ORACLE();
    // The extra SQL splits Orders into one table per year, chosen by the leading text of
    // OrderDate.
    MakeNorthwindSource(
        "CREATE TABLE Orders1996 (OrderID INTEGER, CustomerID TEXT, OrderDate DATETIME, Freight NUMERIC);"
        "CREATE TABLE Orders1997 (OrderID INTEGER, CustomerID TEXT, OrderDate DATETIME, Freight NUMERIC);"
        "CREATE TABLE Orders1998 (OrderID INTEGER, CustomerID TEXT, OrderDate DATETIME, Freight NUMERIC);"
        "INSERT INTO Orders1996 SELECT OrderID, CustomerID, OrderDate, Freight FROM Orders WHERE OrderDate LIKE '1996%';"
        "INSERT INTO Orders1997 SELECT OrderID, CustomerID, OrderDate, Freight FROM Orders WHERE OrderDate LIKE '1997%';"
        "INSERT INTO Orders1998 SELECT OrderID, CustomerID, OrderDate, Freight FROM Orders WHERE OrderDate LIKE '1998%';");
    {
        using accessdb::ColumnType;
        // The Access file is written before LogOn with only OrderHistory in it, so the connection
        // opens a target that already holds that table.
        auto access = accessdb::Writer::create(targetFile.toStdString());
        access->createTable({"OrderHistory",
                             {{"OrderID", ColumnType::Long},
                              {"CustomerID", ColumnType::Text, 10},
                              {"OrderDate", ColumnType::DateTime},
                              {"Freight", ColumnType::Currency}},
                             {}});
        access->commit();
    }
    LogOn();
    // A row the Replace must remove. If it were kept the table would hold one row too many; if
    // Replace emptied the table per source table, only the last year would remain.
    dest->GetSqlExecutor()->Execute(QStringLiteral("INSERT INTO OrderHistory (OrderID, CustomerID) VALUES (1, 'STALE')"));
    TModalAnswerer answerer;

    Open(QStringLiteral("TableSetToTable"));
    auto *items = Control<QTableWidget>(Page(0), "grdTableList");
    // Select None first, so only the three year tables end up checked.
    WizardEnv::Click(Page(0), "btnSelectNone");
    QStringList chosen;
    for (int row = 0; row < items->rowCount(); ++row) {
        if (items->item(row, 1)->text().startsWith(QLatin1String("Orders19"))) {
            items->item(row, 0)->setCheckState(Qt::Checked);
            chosen.append(items->item(row, 1)->text());
        }
    }
    // The order of the list is the order of the grid rows, which the reload check compares
    // against.
    ASSERT_EQ(chosen, (QStringList{"Orders1996", "Orders1997", "Orders1998"}));
    WizardEnv::Click(Page(0), "btnNext");
    ASSERT_TRUE(Page(1)->isVisible());

    // No table named like the first chosen one: the user picks the history table.
    auto *table = Control<QComboBox>(Page(1), "cbbDestTable");
    EXPECT_EQ(table->currentIndex(), -1);
    // The history table is chosen by its text, since no table named like Orders1996 exists there.
    table->setCurrentText(QStringLiteral("OrderHistory"));
    ASSERT_NO_FATAL_FAILURE(MapByNameAndReplace());
    ASSERT_TRUE(wizard->SummaryPage()->isVisible());
    WizardEnv::Click(wizard->SummaryPage(), "btnNext");

    // Each of the three source tables must be reported as loaded.
    EXPECT_TRUE(RunOutput().contains(QLatin1String("Succeeded 3 tables"))) << RunOutput().toStdString();
    // select * works for the later years because every year table has the same four columns in the
    // same order.
    const QString all = QStringLiteral("select OrderID, CustomerID, OrderDate, Freight from Orders1996 union all "
                                       "select * from Orders1997 union all select * from Orders1998");
    const QStringList expected = SourceRows(all, QStringLiteral("OrderHistory"));
    // 830 is the total over the three year tables, and the target must hold exactly those rows.
    EXPECT_EQ(expected.size(), 830);
    EXPECT_EQ(AccessOracle::Rows(targetFile, QStringLiteral("OrderHistory")), expected);

    // Saved and closed, then reopened in a new wizard of the same kind.
    const QString file = SaveAndClose(QStringLiteral("years.uls"));
    wizard = TConvertWizard::Create(QStringLiteral("TableSetToTable"));
    bool checked = false;
    WizardEnv::Later([&] {
        ASSERT_TRUE(wizard->SummaryPage()->isVisible());
        WizardEnv::Click(wizard->SummaryPage(), "btnBack");
        EXPECT_EQ(Control<QComboBox>(Page(1), "cbbDestTable")->currentText(), QStringLiteral("OrderHistory"));
        EXPECT_EQ(Control<QComboBox>(Page(1), "cbbLoadType")->currentText(), QStringLiteral("Replace"));
        WizardEnv::Click(Page(1), "btnBack");
        auto *loadedItems = Control<QTableWidget>(Page(0), "grdTableList");
        QStringList checkedRows;
        for (int row = 0; row < loadedItems->rowCount(); ++row) {
            if (loadedItems->item(row, 0)->checkState() == Qt::Checked)
                checkedRows.append(loadedItems->item(row, 1)->text());
        }
        EXPECT_EQ(checkedRows, chosen);
        checked = true;
        WizardEnv::Click(Page(0), "btnCancel");
    });
    wizard->LoadSession(file);
    EXPECT_TRUE(checked);
    wizard.reset();

    // The stale row is put back, so the command line's run must also empty the table once before
    // loading.
    dest->GetSqlExecutor()->Execute(QStringLiteral("INSERT INTO OrderHistory (OrderID, CustomerID) VALUES (1, 'STALE')"));
    RunFromCommandLine(file);
    EXPECT_EQ(AccessOracle::Rows(targetFile, QStringLiteral("OrderHistory")), expected);
}

} // namespace
