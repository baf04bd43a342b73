// The data view and its grid: rows read as they are looked at, and the four copy modes.
#include "DbSidesTest.h"
#include "WindowTestHelpers.h"

#include "platform/dbc/Connection.h"
#include "ui/db/UDBInfoDlg.h"
#include "ui/db/UPanDBGrid.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/db/UViewDataForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

// Adds nothing to the shared fixture and only groups these tests under their own name.
class DataViewTest : public DbSidesTest
{
};

TEST_F(DataViewTest, HundredThousandRowsOpenWithTheFirstRowsAndAreReadAsScrolled)
{
    ConnectSource(NumberedFile(QStringLiteral("big.db"), 100000));
    TViewDataForm form;
    form.SetDatabase(source.get());
    bool checked = false;
    // The checks run inside ShowSql's event loop; checked, tested after ShowSql returns, shows
    // that they did run.
    QTimer::singleShot(0, &form, [&] {
        TQueryRowModel *model = form.GetModel();
        TPanDBGrid *grid = form.GetGrid();
        EXPECT_EQ(form.findChild<QLabel *>("txtCount")->text(), "100000 Records");
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "id");
        EXPECT_EQ(model->index(0, 1).data().toString(), "row 1");
        // With 100000 rows, holding at most 1000 right after opening shows that the model reads in
        // blocks instead of reading the whole result.
        EXPECT_LE(model->rowCount(), 1000) << "only what is on show is read";
        const int first = model->rowCount();
        // Each scrollToBottom followed by event processing lets the grid ask the model for more
        // rows; the checks below require that five rounds read more than the first block but never
        // reach the end.
        for (int i = 0; i < 5; ++i) {
            grid->scrollToBottom();
            QApplication::processEvents();
        }
        EXPECT_GT(model->rowCount(), first) << "scrolling reads more rows";
        EXPECT_LT(model->rowCount(), 100000);
        EXPECT_FALSE(model->AtEnd());
        const int last = model->rowCount() - 1;
        // Numbered rows hold id equal to the row index plus 1, so the last fetched row must show
        // last + 1; for example, index 149 shows 150.
        EXPECT_EQ(model->index(last, 0).data().toString(), QString::number(last + 1));
        EXPECT_EQ(model->headerData(last, Qt::Vertical).toInt(), last + 1) << "row numbers in the indicator column";
        checked = true;
        // Clicking Close ends ShowSql, and the model must then report that it is closed.
        form.findChild<QAbstractButton *>("btnClose")->click();
    });
    EXPECT_TRUE(form.ShowSql(QStringLiteral("select * from big")));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(form.GetModel()->IsOpen()) << "the result is closed with the window";
}

TEST_F(DataViewTest, ModelKeepsAWindowOfRowsAndReadsEarlierRowsAgain)
{
    ConnectSource(NumberedFile(QStringLiteral("window.db"), 5000));
    TQueryRowModel model;
    // Block 50, fetch-more 100, window 400: opening reads 50 rows, one fetchMore adds 100 to give
    // 150, and at most 400 rows stay cached however many are counted.
    model.SetBlockRows(50);
    model.SetFetchMoreRows(100);
    model.SetWindowRows(400);
    model.Open(source->GetConnection(), QStringLiteral("select id, name from big order by id"));
    EXPECT_EQ(model.rowCount(), 50);
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 150);
    // rowCount grows to all 5000 rows while GetCachedRows stays within the window of 400, so rows
    // scrolled past must be dropped from the cache.
    while (model.canFetchMore())
        model.fetchMore();
    EXPECT_EQ(model.rowCount(), 5000);
    EXPECT_TRUE(model.AtEnd());
    EXPECT_LE(model.GetCachedRows(), 400);
    // Back to the start, the middle and the end again: each comes back with its own values.
    for (const int row : {0, 2500, 4999, 10, 3000})
        EXPECT_EQ(model.CellText(row, 1), QStringLiteral("row %1").arg(row + 1)) << row;
    // Rows 0, 2500, 4999, 10 and 3000 each hold "row N+1", so reading them forces rows outside the
    // window to be read again; the cache must still stay within 400.
    EXPECT_LE(model.GetCachedRows(), 400);
    // CountRecords gives the size of the whole result, 5000, whatever is cached.
    EXPECT_EQ(model.CountRecords(), 5000);
}

TEST_F(DataViewTest, ReadingThatFailsKeepsTheRowsAndIsReportedOnce)
{
    ConnectSource(NumberedFile(QStringLiteral("lost.db"), 1000));
    TQueryRowModel model;
    QStringList errors;
    // Errors go to this handler instead of a message box, so the test can count them.
    model.SetErrorHandler([&](const QString &message) { errors.append(message); });
    model.Open(source->GetConnection(), QStringLiteral("select * from big"));
    // Dropping the connection under the open result makes the next read fail.
    source->GetConnection()->disconnect();
    // This fetch fails, and it must end fetching without losing the 50 rows of the first block.
    model.fetchMore();
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.CellText(49, 1), "row 50") << "the rows read stay";
    // Reading a kept row again must not report a second error; processEvents gives any report
    // posted to the event loop a chance to arrive before the count is checked.
    model.CellText(0, 1);
    QApplication::processEvents();
    EXPECT_EQ(errors, QStringList{"Connection is not connected"});
}

TEST_F(DataViewTest, StatementErrorIsShownAndNoWindowOpens)
{
    ConnectSource(NumberedFile(QStringLiteral("e.db"), 1));
    TViewDataForm form;
    form.SetDatabase(source.get());
    // Armed before ShowSql because the error box is modal; the default Ok closes it.
    const auto seen = AnswerNextMessageBox();
    EXPECT_FALSE(form.ShowSql(QStringLiteral("select * from missing_table")));
    EXPECT_TRUE(seen->Text.contains("missing_table")) << seen->Text.toStdString();
    // A failing statement makes ShowSql return false without showing the form.
    EXPECT_FALSE(form.isVisible());
}

// A small result shown in a grid, clicked as a person clicks.
class GridCopyTest : public DbSidesTest
{
protected:
    // Three rows: a full one, one with a null name and blob, and one with a one-byte blob, so
    // every copy mode has nulls and bytes to render.
    void SetUp() override
    {
        DbSidesTest::SetUp();
        const QString file = dir.filePath(QStringLiteral("copy.db"));
        RunSqlite(file, QStringLiteral("create table t (id integer, name text, data blob);"
                                       "insert into t values (1, 'one', x'00ff10');"
                                       "insert into t values (2, null, null);"
                                       "insert into t values (3, 'three', x'41');"));
        ConnectSource(file);
        model.Open(source->GetConnection(), QStringLiteral("select * from t"));
        grid.SetRowModel(&model);
        grid.resize(500, 300);
        grid.show();
        // A known clipboard value shows whether a copy happened at all, because it stays "before"
        // when nothing is copied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }

    QString Copied()
    {
        // Ctrl+C on the grid copies whatever the last click selected.
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }

    // Returns the cell's centre in viewport coordinates, which is what a mouse click on the
    // viewport needs.
    QPoint CellCentre(int row, int column) const { return grid.visualRect(model.index(row, column)).center(); }

    TQueryRowModel model;
    TPanDBGrid grid;
};

TEST_F(GridCopyTest, EachClickChoosesWhatCopyCopies)
{
    EXPECT_EQ(Copied(), "before") << "nothing is copied before a click";

    QHeaderView *titles = grid.horizontalHeader();
    // Clicking 5 px inside the second title selects the name column; it is copied as the title and
    // then each value, with CRLF line ends, and the null name gives an empty line.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + 5, titles->height() / 2));
    EXPECT_EQ(grid.GetSelectionMode(), TPanDBGrid::smColumn);
    EXPECT_TRUE(grid.IsColumnColoured(1));
    EXPECT_FALSE(grid.IsColumnColoured(0));
    EXPECT_EQ(Copied(), "name\r\none\r\n\r\nthree\r\n");

    // A cell click replaces column mode with cell mode and removes the column colour; row 2,
    // column 2 is the one-byte blob.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    EXPECT_EQ(grid.GetSelectionMode(), TPanDBGrid::smCell);
    EXPECT_FALSE(grid.IsColumnColoured(1));
    EXPECT_EQ(Copied(), "41") << "bytes as hexadecimal digits";

    QHeaderView *numbers = grid.verticalHeader();
    // Clicking the first row number copies that row's values separated by tabs, with no titles and
    // no line end.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                      QPoint(numbers->width() / 2, numbers->sectionViewportPosition(0) + 3));
    EXPECT_EQ(grid.GetSelectionMode(), TPanDBGrid::smRow);
    EXPECT_EQ(Copied(), "1\tone\t00ff10");

    // The first QAbstractButton found under the grid is used as the corner button that selects
    // everything.
    auto *corner = grid.findChild<QAbstractButton *>();
    ASSERT_NE(corner, nullptr);
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(grid.GetSelectionMode(), TPanDBGrid::smAll);
    EXPECT_TRUE(grid.IsColumnColoured(0) && grid.IsColumnColoured(2));
    // All mode copies the titles and then every row, separated by tabs, each line ending in CRLF;
    // row 2's null name and null blob become empty fields.
    EXPECT_EQ(Copied(), "id\tname\tdata\r\n1\tone\t00ff10\r\n2\t\t\r\n3\tthree\t41\r\n");
}

TEST_F(GridCopyTest, EmptyResultCopiesNothing)
{
    // Reopens the model on a result with no rows, while the grid still shows the model set in
    // SetUp.
    model.Open(source->GetConnection(), QStringLiteral("select * from t where 1 = 0"));
    QTest::mouseClick(grid.findChild<QAbstractButton *>(), Qt::LeftButton);
    // Even select-all on an empty result leaves the clipboard untouched.
    EXPECT_EQ(Copied(), "before");
}

TEST_F(DataViewTest, DatabaseInformationNamesEachConnectedSide)
{
    ConnectSource(NumberedFile(QStringLiteral("info.db"), 1));
    TDBInfoDlg dialog;
    // Only the version's major prefix is checked, so any 3.x library passes.
    EXPECT_TRUE(dialog.InfoText().startsWith("[Source DB]\r\nDB Type: Sqlite\r\nVersion: 3."))
        << dialog.InfoText().toStdString();
    EXPECT_TRUE(dialog.InfoText().endsWith("\r\n\r\n"));
    // This fixture connects only the source side, so no target section appears.
    EXPECT_FALSE(dialog.InfoText().contains("[Target DB]")) << "the target is not connected";
    dialog.show();
    dialog.findChild<QAbstractButton *>("btnCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), dialog.InfoText());
    // Every named, operable control in the dialog must have an accessible name.
    EXPECT_EQ(ControlsWithoutAccessibleName(&dialog), QStringList());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DataViewTest, DataViewControlsHaveAccessibleNamesAndEnterCloses)
{
    ConnectSource(NumberedFile(QStringLiteral("keys.db"), 3));
    TViewDataForm form;
    form.SetDatabase(source.get());
    form.OpenSql(QStringLiteral("select * from big"));
    form.show();
    EXPECT_EQ(ControlsWithoutAccessibleName(&form), QStringList());
    form.findChild<QAbstractButton *>("btnLast")->click();
    // The file has 3 rows, so moving to the last one makes row index 2 current.
    EXPECT_EQ(form.GetGrid()->currentIndex().row(), 2);
    // Return on the Close button closes the form.
    QTest::keyClick(form.findChild<QWidget *>("btnClose"), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
}
