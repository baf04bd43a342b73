// The SQL window on both sides: scripts that fail half way, a long query read lazily, files, the
// text viewer, and stopping a run.
#include "SqlUiFixture.h"

#include "app/URecentFileList.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "ui/db/UPanDBGrid.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/sql/UCreateTableDlg.h"
#include "ui/sql/ULogViewerForm.h"
#include "ui/sql/USqlForm.h"
#include "ui/sql/UTextViewerForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

namespace {

class SqlFormTest : public SqlUiTest
{
protected:
    // Creates an SQL window bound to one side, sized and shown because later checks scroll its
    // grid and test its visibility; the caller owns it.
    std::unique_ptr<TSqlForm> Form(TDBObjectFactory *side)
    {
        auto form = std::make_unique<TSqlForm>();
        form->SetDatabase(side);
        form->resize(900, 600);
        form->show();
        return form;
    }
    // Puts sql into the editor and runs the whole text, returning only when the run has ended, so
    // the results can be checked right away.
    static void Run(TSqlForm &form, const QString &sql)
    {
        form.findChild<QPlainTextEdit *>(QStringLiteral("edtSql"))->setPlainText(sql);
        form.RunAndWait();
    }
    // The single value of sql on side.
    static QString Value(TDBObjectFactory *side, const QString &sql)
    {
        // Reads through the side's own connection, not the window, so it sees what the window's
        // run committed.
        dbc::Query query(side->GetConnection());
        query.setSql(sql);
        query.open();
        // Gives the first column of the first row, or an empty string when the query returns no
        // rows.
        return query.eof() ? QString() : query.field(0).asString();
    }
};

} // namespace

// Each statement commits on its own: those before the failing one stay, the failing one's message
// is shown in red, and nothing after it runs. Both sides behave alike.
TEST_F(SqlFormTest, AScriptStopsAtTheFailingStatementKeepingWhatRanBefore)
{
    ConnectNumberedSource(1);
    ConnectNewTarget();
    // The same script runs on the source and on the target; SCOPED_TRACE labels any failure with
    // the side's database type.
    for (TDBObjectFactory *side : {source.get(), target.get()}) {
        SCOPED_TRACE(side->GetDBTypeName().toStdString());
        auto form = Form(side);
        Run(*form, QStringLiteral("create table t (a integer);\n"
                                  "insert into t (a) values (1);\n"
                                  "insert into t (a) values (2);\n"
                                  "insert into no_such_table (a) values (3);\n"
                                  "insert into t (a) values (4);"));
        // The info text puts the error first, then a blank line, then the count committed before
        // the failure, then the time taken, as the four checks below require.
        const QStringList lines = form->GetInfoText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 4) << form->GetInfoText().toStdString();
        EXPECT_TRUE(lines.at(0).contains(QStringLiteral("no_such_table"), Qt::CaseInsensitive)) << lines.at(0).toStdString();
        EXPECT_EQ(lines.at(1), QString());
        // Two Affected counts the two inserts into t that ran before the failing one.
        EXPECT_EQ(lines.at(2), QStringLiteral("2 Affected"));
        EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral(" seconds. ")));
        const QString html = form->findChild<QTextEdit *>(QStringLiteral("memInfo"))->toHtml();
        // Red in the info panel's HTML marks the error message.
        EXPECT_TRUE(html.contains(QStringLiteral("#ff0000"))) << html.toStdString();
        // No grid is shown because the script did not end in a query that succeeded.
        EXPECT_FALSE(form->IsGridShown());
        // The connection was opened anew and holds what was committed.
        EXPECT_EQ(Value(side, QStringLiteral("select count(*) from t")), QStringLiteral("2"));
        // A maximum of 2 shows that the insert of 4, after the failing statement, never ran.
        EXPECT_EQ(Value(side, QStringLiteral("select max(a) from t")), QStringLiteral("2"));
    }
}

TEST_F(SqlFormTest, AnUpdateReportsTheRowsItAffected)
{
    ConnectNumberedSource(2500);
    auto form = Form(source.get());
    // Every one of the 2500 rows is updated, so the info text's first line is "2500 Affected".
    Run(*form, QStringLiteral("update big set amount = amount + 1"));
    EXPECT_EQ(form->GetInfoText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("2500 Affected"));
}

TEST_F(SqlFormTest, OnlyTheSelectionRuns)
{
    ConnectNumberedSource(3);
    auto form = Form(source.get());
    auto *editor = form->findChild<QPlainTextEdit *>(QStringLiteral("edtSql"));
    editor->setPlainText(QStringLiteral("delete from big;\nselect * from big where id = 2"));
    QTextCursor cursor = editor->textCursor();
    // The selection runs from "select" to the end, so the delete before it is left out of the run.
    cursor.setPosition(int(editor->toPlainText().indexOf(QStringLiteral("select"))));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    form->RunAndWait();
    ASSERT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
    EXPECT_EQ(form->GetModel()->rowCount(), 1);
    // The count is still 3, so the delete was not run.
    EXPECT_EQ(Value(source.get(), QStringLiteral("select count(*) from big")), QStringLiteral("3"));
}

// 100,000 rows open with their first block; the grid reads on as it scrolls, and Last reads to the
// end. The status counts the whole result.
TEST_F(SqlFormTest, AHundredThousandRowsAreReadAsTheyAreLookedAt)
{
    ConnectNumberedSource(100000);
    auto form = Form(source.get());
    Run(*form, QStringLiteral("select * from big"));
    ASSERT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
    TQueryRowModel *model = form->GetModel();
    // Fewer than 1000 rows at first shows the result is fetched in blocks, not all at once.
    EXPECT_LT(model->rowCount(), 1000);
    // The status still counts the whole result, not just the rows read so far.
    EXPECT_TRUE(form->GetStatusText().startsWith(QStringLiteral("100000 record(s)  "))) << form->GetStatusText().toStdString();
    EXPECT_TRUE(form->GetStatusText().endsWith(QStringLiteral(" second(s)")));
    const int first = model->rowCount();
    TPanDBGrid *grid = form->GetGrid();
    // Scrolling to the bottom makes the grid read its next block; WaitFor polls because that read
    // can finish after the scroll call returns.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_TRUE(WaitFor([&] { return model->rowCount() > first; }));
    EXPECT_LT(model->rowCount(), 100000);
    // Last has read every remaining row by the time the click returns, hence the exact count
    // checked right after it.
    form->findChild<QToolButton *>(QStringLiteral("btnLast"))->click();
    EXPECT_EQ(model->rowCount(), 100000);
    // The last row's first column holds the value the numbered table gives its last row.
    EXPECT_EQ(model->CellText(99999, 0), QStringLiteral("100000"));
}

TEST_F(SqlFormTest, OpensAndSavesSqlFiles)
{
    ConnectNumberedSource(1);
    auto form = Form(source.get());
    const QString in = dir.filePath(QStringLiteral("in.sql"));
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("select 1;\n-- two\n");
    }
    // The open dialog must offer only the .sql filter; the handler selects the written file and
    // accepts.
    AnswerNextDialog([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), QStringList{"Sql file (*.sql)"});
        files->selectFile(in);
        QMetaObject::invokeMethod(files, "accept");
    });
    form->findChild<QToolButton *>(QStringLiteral("tbLoad"))->click();
    auto *editor = form->findChild<QPlainTextEdit *>(QStringLiteral("edtSql"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("select 1;\n-- two\n"));

    editor->setPlainText(QStringLiteral("select 2;"));
    std::shared_ptr<TSeenDialog> saved;
    // Only the base name "out" is typed, so the sql default suffix makes it out.sql; saved is
    // registered inside so it catches the confirmation that follows the file dialog.
    AnswerNextDialog([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->defaultSuffix(), QStringLiteral("sql"));
        files->setDirectory(dir.path());
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("out"));
        saved = AnswerNextDialog();
        QMetaObject::invokeMethod(files, "accept");
    });
    form->findChild<QToolButton *>(QStringLiteral("tbSave"))->click();
    // The save confirmation can appear after the click returns, so the test waits on Seen.
    ASSERT_TRUE(saved && WaitFor([&] { return saved->Seen; }));
    const QString out = dir.filePath(QStringLiteral("out.sql"));
    EXPECT_EQ(saved->Text, QStringLiteral("Sql File \"") + out + QStringLiteral("\" Saved"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("select 2;"));
    const QStringList recent = TRecentFileList(QStringLiteral("Software\\Marrowby\\Quillmoor\\SqlFileList")).Items();
    // The recent list holds the saved file before the opened one, newest first.
    EXPECT_EQ(recent, (QStringList{out, in}));
}

TEST_F(SqlFormTest, TheTextViewerShowsAMemoAndABlobAsHex)
{
    const QString file = ConnectNumberedSource(1);
    // The connection is closed while the sqlite tool adds the docs table and reopened afterwards.
    source->GetConnection()->disconnect();
    // body holds two lines joined by char(10), and data is a four-byte blob literal.
    RunSqlite(file, QStringLiteral("create table docs (id integer, body text, data blob);"
                                   "insert into docs values (1, 'first line' || char(10) || 'second line', x'00FF10AB');"));
    source->GetConnection()->connect();
    auto form = Form(source.get());
    Run(*form, QStringLiteral("select * from docs"));
    ASSERT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
    TPanDBGrid *grid = form->GetGrid();
    const auto viewed = [&](int column) {
        QString text, title;
        AnswerNextDialog([&](QDialog *dialog) {
            title = dialog->windowTitle();
            text = qobject_cast<TTextViewerForm *>(dialog)->GetText();
            dialog->accept();
        });
        // A click on a cell opens the text viewer, which the handler answers and whose text it
        // returns.
        emit grid->clicked(form->GetModel()->index(0, column));
        EXPECT_EQ(title, QStringLiteral("Text"));
        return text;
    };
    EXPECT_EQ(viewed(1), QStringLiteral("first line\nsecond line"));
    // The blob is shown as the hexadecimal digits of its bytes, in upper case.
    EXPECT_EQ(viewed(2), QStringLiteral("00FF10AB"));
}

TEST_F(SqlFormTest, AnAccessStatementTheEngineCannotRunIsReportedNotGuessed)
{
    ConnectNewTarget();
    auto form = Form(target.get());
    Run(*form, QStringLiteral("create table t (a integer);\ninsert into t (a) values (1);"));
    // The Access engine cannot run CREATE VIEW; the info text repeats its parser's message rather
    // than a guessed reason.
    Run(*form, QStringLiteral("create view v as select a from t"));
    EXPECT_FALSE(form->IsGridShown());
    const QString info = form->GetInfoText();
    // The engine's parser says which word it cannot take where.
    EXPECT_TRUE(info.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("after CREATE"))) << info.toStdString();
    EXPECT_TRUE(info.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("view"), Qt::CaseInsensitive));
    // A window function is also rejected by the engine and reported as a syntax error.
    Run(*form, QStringLiteral("select a, count(*) over (partition by a) from t"));
    EXPECT_FALSE(form->IsGridShown());
    EXPECT_TRUE(form->GetInfoText().startsWith(QStringLiteral("syntax error"))) << form->GetInfoText().toStdString();
    // The window stays usable.
    Run(*form, QStringLiteral("select a from t"));
    EXPECT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
}

// Stop ends a script between statements: what ran is kept and the window says it was stopped.
TEST_F(SqlFormTest, StopEndsALongScriptBetweenStatements)
{
    ConnectNumberedSource(1);
    auto form = Form(source.get());
    // 20000 inserts keep the script running long enough for Stop to arrive in the middle of it.
    QStringList script{QStringLiteral("create table s (a integer)")};
    for (int i = 0; i < 20000; ++i)
        script << QStringLiteral("insert into s values (%1)").arg(i);
    form->findChild<QPlainTextEdit *>(QStringLiteral("edtSql"))->setPlainText(script.join(QStringLiteral(";\n")));
    bool finished = false;
    QObject::connect(form.get(), &TSqlForm::Finished, [&] { finished = true; });
    // Run returns at once, unlike RunAndWait, so the script is still going when Stop is clicked.
    form->Run();
    ASSERT_TRUE(form->IsRunning());
    auto *stop = form->findChild<QToolButton *>(QStringLiteral("tbBreak"));
    EXPECT_TRUE(stop->isEnabled());
    stop->click();
    // Allows up to two minutes for the run to end after Stop.
    ASSERT_TRUE(WaitFor([&] { return finished; }, 120000));
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(form->GetInfoText().contains(QStringLiteral("Stopped by the user."))) << form->GetInfoText().toStdString();
    const int rows = Value(source.get(), QStringLiteral("select count(*) from s")).toInt();
    EXPECT_LT(rows, 20000);
    // The Affected count reported matches the rows really inserted, so it covers only the
    // statements that finished.
    EXPECT_TRUE(form->GetInfoText().contains(QString::number(rows) + QStringLiteral(" Affected")));
}

// Stop interrupts a statement that would run for a very long time (a query and an update, each
// over a triple cross join): the window says it was cancelled, the data is as before, and the
// connection runs the next statement. Both sides behave alike.
TEST_F(SqlFormTest, StopCancelsAStatementUnderWay)
{
    ConnectNumberedSource(1000);
    ConnectNumberedTarget(1000);
    // Each statement cross-joins the 1000-row table three times, 1000 × 1000 × 1000 = 10^9
    // combinations, so it is still running when Stop is clicked.
    const QStringList statements{
        QStringLiteral("select count(*) from big a, big b, big c where a.amount + b.amount + c.amount >= 0"),
        QStringLiteral("update big set amount = amount + 1 where amount < "
                       "(select count(*) from big a, big b, big c where a.amount <> b.amount + c.amount)"),
    };
    for (TDBObjectFactory *side : {source.get(), target.get()}) {
        for (const QString &sql : statements) {
            SCOPED_TRACE(side->GetDBTypeName().toStdString() + ": " + sql.toStdString());
            auto form = Form(side);
            form->SetStatement(sql);
            bool finished = false;
            QObject::connect(form.get(), &TSqlForm::Finished, [&] { finished = true; });
            form->Run();
            ASSERT_TRUE(form->IsRunning());
            // Let the worker get into the statement.
            QTest::qWait(300);
            // Not finished after 300 ms, so Stop is sure to hit a statement that is under way.
            ASSERT_FALSE(finished) << form->GetInfoText().toStdString();
            form->findChild<QToolButton *>(QStringLiteral("tbBreak"))->click();
            ASSERT_TRUE(WaitFor([&] { return finished; }, 60000)) << "the statement was not stopped";
            const QString info = form->GetInfoText();
            EXPECT_TRUE(info.startsWith(QStringLiteral(
                "Stopped by the user: the statement under way was cancelled and changed nothing.")))
                << info.toStdString();
            EXPECT_FALSE(form->IsGridShown());
            // No red: a cancelled statement is reported as a stop, not as an error.
            EXPECT_FALSE(form->findChild<QTextEdit *>(QStringLiteral("memInfo"))->toHtml().contains(QStringLiteral("#ff0000")));
            // The sum of amount must be the same as before the run, so the cancelled update
            // changed nothing.
            EXPECT_EQ(Value(side, QStringLiteral("select sum(amount) from big")), QStringLiteral("250250"));
            // The same window and connection then run the next statement to the end.
            Run(*form, QStringLiteral("select count(*) from big where id <= 10"));
            ASSERT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
            EXPECT_EQ(form->GetModel()->CellText(0, 0), QStringLiteral("10"));
        }
    }
}

TEST_F(SqlFormTest, TheLogViewerShowsThisRunsLog)
{
    ConnectNumberedSource(1);
    auto form = Form(source.get());
    Run(*form, QStringLiteral("select id from big where id = 424242"));
    TLogViewerForm log;
    EXPECT_EQ(log.windowTitle(), QStringLiteral("Log"));
    // The log must contain the statement text just run; only its last 500 characters are printed
    // on failure.
    EXPECT_TRUE(log.GetText().contains(QStringLiteral("where id = 424242"))) << log.GetText().right(500).toStdString();
}

// A query behind a comment is still a query, and a script that ends in one shows its rows.
TEST_F(SqlFormTest, AScriptEndingInAQueryShowsItsRows)
{
    ConnectNumberedSource(5);
    auto form = Form(source.get());
    Run(*form, QStringLiteral("-- the first rows\nselect * from big where id < 3"));
    ASSERT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
    // Two rows have an id below 3, although the statement starts with a line comment.
    EXPECT_EQ(form->GetModel()->rowCount(), 2);
    Run(*form, QStringLiteral("delete from big where id > 4;\n/* what is left */ select * from big"));
    ASSERT_TRUE(form->IsGridShown()) << form->GetInfoText().toStdString();
    // Deleting ids above 4 leaves 4 of the 5 rows, and the closing query after a block comment
    // fills the grid.
    EXPECT_EQ(form->GetModel()->rowCount(), 4);
}

TEST_F(SqlFormTest, SetStatementDropsTheBracketsOfAnAccessTableOnly)
{
    ConnectNumberedSource(1);
    ConnectNewTarget();
    const struct
    {
        TDBObjectFactory *Side;
        QString Given, Shown;
    } cases[] = {
        {target.get(), "select * from [Orders] where 1 = 1", "select * from Orders where 1 = 1"},
        {target.get(), "select * from [Order Details]", "select * from [Order Details]"},
        {target.get(), "SELECT * FROM [t]", "SELECT * FROM [t]"},
        {source.get(), "select * from [t]", "select * from [t]"},
    };
    for (const auto &c : cases) {
        TSqlForm form;
        form.SetDatabase(c.Side);
        form.SetStatement(c.Given);
        EXPECT_EQ(form.findChild<QPlainTextEdit *>(QStringLiteral("edtSql"))->toPlainText(), c.Shown);
    }
}

// View on the run page: the rows are there when the window shows, modally.
TEST_F(SqlFormTest, ShowModalAndRunShowsTheRowsModally)
{
    ConnectNumberedSource(7);
    TSqlForm form;
    form.SetDatabase(source.get());
    form.SetStatement(QStringLiteral("select * from big"));
    int rows = -1;
    bool modal = false;
    // The handler runs while the window is shown modally, so the row count it records shows the
    // rows were already loaded before showing.
    AnswerNextDialog([&](QDialog *dialog) {
        modal = dialog == &form && dialog->isModal();
        rows = form.GetModel() != nullptr ? form.GetModel()->rowCount() : -1;
        dialog->accept();
    });
    form.ShowModalAndRun();
    EXPECT_TRUE(modal);
    EXPECT_EQ(rows, 7);
}

TEST_F(SqlFormTest, EveryOperableControlHasAnAccessibleName)
{
    ConnectNumberedSource(1);
    auto form = Form(source.get());
    Run(*form, QStringLiteral("select * from big"));
    // These dialogs are never shown; their controls are checked all the same.
    TCreateTableDlg dialog;
    TTextViewerForm viewer;
    TLogViewerForm log;
    for (QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(&dialog),
                            static_cast<QWidget *>(&viewer), static_cast<QWidget *>(&log)}) {
        const QStringList missing = ControlsWithoutAccessibleName(window);
        EXPECT_TRUE(missing.isEmpty()) << window->metaObject()->className() << ": " << missing.join(' ').toStdString();
    }
}

// Esc in the child window keeps the window and its text.
TEST_F(SqlFormTest, EscDoesNotCloseTheChildWindow)
{
    ConnectNumberedSource(1);
    auto form = Form(source.get());
    form->SetStatement(QStringLiteral("select 1"));
    // Esc pressed in the editor must leave the window open.
    QTest::keyClick(form->findChild<QPlainTextEdit *>(QStringLiteral("edtSql")), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
}

// Two windows on one side take turns: the second is told while the first is running.
TEST_F(SqlFormTest, ASecondWindowWaitsForTheFirstOnTheSameDatabase)
{
    ConnectNumberedSource(1);
    auto first = Form(source.get());
    auto second = Form(source.get());
    QStringList script{QStringLiteral("create table s (a integer)")};
    for (int i = 0; i < 20000; ++i)
        script << QStringLiteral("insert into s values (%1)").arg(i);
    first->SetStatement(script.join(QStringLiteral(";\n")));
    bool finished = false;
    QObject::connect(first.get(), &TSqlForm::Finished, [&] { finished = true; });
    first->Run();
    // Registered before the second window runs so it catches the message that window raises.
    auto seen = AnswerNextDialog();
    second->SetStatement(QStringLiteral("select * from big"));
    second->Run();
    EXPECT_TRUE(WaitFor([&] { return seen->Seen; }));
    EXPECT_EQ(seen->Text, QStringLiteral("Another SQL window is still running a statement on this database."));
    // The second window does not start while the first holds the database.
    EXPECT_FALSE(second->IsRunning());
    // Once the first run has stopped and finished, the second window runs normally.
    first->Stop();
    ASSERT_TRUE(WaitFor([&] { return finished; }, 120000));
    second->RunAndWait();
    EXPECT_TRUE(second->IsGridShown()) << second->GetInfoText().toStdString();
}

// A long script shows its running total every thousand rows while the window goes on painting.
TEST_F(SqlFormTest, ALongScriptShowsItsRunningTotal)
{
    ConnectNumberedSource(1);
    auto form = Form(source.get());
    QStringList script{QStringLiteral("pragma synchronous = off"), QStringLiteral("create table s (a integer)")};
    for (int i = 0; i < 2100; ++i)
        script << QStringLiteral("insert into s values (%1)").arg(i);
    QStringList seen;
    // Records every intermediate info text, so the progress lines can be checked after the run.
    QObject::connect(form->findChild<QTextEdit *>(QStringLiteral("memInfo")), &QTextEdit::textChanged,
                     [&] { seen << form->GetInfoText(); });
    Run(*form, script.join(QStringLiteral(";\n")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Executing... 1000 Affected"))) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Executing... 2000 Affected")));
    // At the end the first line holds only the final total, without the Executing prefix.
    EXPECT_EQ(form->GetInfoText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("2100 Affected"));
}
