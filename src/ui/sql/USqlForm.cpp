/*
 * Runs SQL that is typed or loaded into the window against the factory's connection, then shows
 * either a result grid or an info pane of messages. Run prepares the text by applying DEFINE
 * values and macros. StartWorker then splits off a trailing query and runs the script and the
 * query on a QThread, where RunScript and OpenQuery fill a TRunResult that is posted back to
 * RunFinished on the window thread. StopRequested is set by Stop, closeEvent and the destructor,
 * and the worker checks it between steps; Stop also interrupts the connection, again every 200 ms
 * until the run ends. A set of busy connections shared by every window keeps two runs off one
 * connection, and CloseResult drops the previous grid model and cell kinds before each run.
 */
#include "ui/sql/USqlForm.h"

#include "app/URecentFileList.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "parse/UDefinedValuesParser.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/FieldType.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/Script.h"
#include "ui/db/UPanDBGrid.h"
#include "ui/db/UQueryRowModel.h"
#include "ui/db/UUiMessages.h"
#include "ui/sql/USqlHighlighter.h"
#include "ui/sql/UTextViewerForm.h"
#include "util/Exception.h"

#include "ui_USqlForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

// Key of the recent-file list that LoadSqlFile and SaveSqlFile add a file to after a successful
// read or write.
const QString SqlFileListKey = QStringLiteral("Software\\Marrowby\\Quillmoor\\SqlFileList");
const QString SqlFilter = QStringLiteral("Sql file (*.sql)");
// Cap passed to LimitColumnWidths once the grid's columns have been sized to their contents.
constexpr int MaxColumnWidth = 200;

// Decides what a click on a cell does: Plain opens nothing, while Memo and Binary open the text
// viewer. The values are kept as ints in CellKinds.
enum class TCellKind { Plain, Memo, Binary };

// Binary types are tested first; only ftMemo and ftWideMemo count as memo, and every other type is
// plain.
TCellKind KindOf(dbc::FieldType type)
{
    if (dbc::isBinaryFieldType(type))
        return TCellKind::Binary;
    if (type == dbc::ftMemo || type == dbc::ftWideMemo)
        return TCellKind::Memo;
    return TCellKind::Plain;
}

// The statement's text in lower case without the comments and blanks before it.
QString CodeOf(const QString &statement)
{
    static const QRegularExpression lead(QStringLiteral("^(\\s+|--[^\\n]*(\\n|$)|/\\*.*?\\*/)+"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return statement.toLower().remove(lead);
}

// Connections a run of some SQL window is using now. One connection serves one statement at a
// time, so a second window on the same side waits for the first (window thread only).
QSet<const dbc::Connection *> &BusyConnections()
{
    // A function-local static, created on first use and shared by every TSqlForm.
    static QSet<const dbc::Connection *> busy;
    return busy;
}

bool IsQueryText(const QString &statement)
{
    const QString code = CodeOf(statement);
    return code.startsWith(QLatin1String("select")) || code.startsWith(QLatin1String("pragma"));
}

} // namespace

// What a run hands back to the window thread.
struct TSqlForm::TRunResult
{
    // The opened result of a query, moved to the window thread; null for a script or a failure.
    std::unique_ptr<TQueryRowModel> Model;
    // One entry per field of the query, in field order; ShowCell looks it up by grid column.
    std::vector<TCellKind> Kinds;
    // -1 when the result was not counted.
    int RecordCount = -1;
    // The sum of the positive row counts reported after each script statement.
    qint64 Affected = 0;
    // Non-empty marks a failure, which RunFinished logs and shows in red.
    QString Error;
    // Set when the run ended because StopRequested was seen, whether or not a statement was
    // interrupted.
    bool Stopped = false;
    // Stopped in the middle of a statement, which the database then took back.
    bool Interrupted = false;
};

TSqlForm::TSqlForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TSqlForm>())
{
    ui->setupUi(this);
    ui->edtSql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Highlighter = new TSqlHighlighter(ui->edtSql->document());
    // With this setting, the second pane of the splitter takes twice the extra space the first
    // pane takes.
    ui->splSql->setStretchFactor(0, 1);
    ui->splSql->setStretchFactor(1, 2);
    ui->pnlGrid->hide();
    // After Stop, this timer repeats InterruptRun every 200 ms until RunFinished stops it, so the
    // interrupt is sent again while the run has not yet ended.
    InterruptAgain = new QTimer(this);
    InterruptAgain->setInterval(200);
    connect(InterruptAgain, &QTimer::timeout, this, &TSqlForm::InterruptRun);
    CreateActions();
    connect(ui->tbLoad, &QToolButton::clicked, this, &TSqlForm::OpenFile);
    connect(ui->tbSave, &QToolButton::clicked, this, &TSqlForm::SaveFile);
    connect(ui->btnWrap, &QToolButton::toggled, this, [this](bool on) {
        ui->edtSql->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(ui->SqlGrid, &QAbstractItemView::clicked, this, &TSqlForm::ShowCell);
    // Navigate's codes are -2 for first, -1 for prior, 1 for next and 2 for anything else, meaning
    // last.
    connect(ui->btnFirst, &QToolButton::clicked, this, [this] { Navigate(-2); });
    connect(ui->btnPrior, &QToolButton::clicked, this, [this] { Navigate(-1); });
    connect(ui->btnNext, &QToolButton::clicked, this, [this] { Navigate(1); });
    connect(ui->btnLast, &QToolButton::clicked, this, [this] { Navigate(2); });
}

TSqlForm::~TSqlForm()
{
    if (Worker != nullptr) {
        // The run still uses the connection and reports to this form: let it end first.
        StopRequested = true;
        // wait(100) returns false while the thread is still running, and each time it does the
        // connection is interrupted again.
        while (!Worker->wait(100))
            InterruptRun();
        delete Worker;
        // The worker is deleted here rather than in RunFinished, so the connection's busy mark
        // must be removed here as well.
        BusyConnections().remove(RunConnection);
    }
    // Detaches the model so the grid holds no pointer to it once the members are destroyed.
    ui->SqlGrid->SetRowModel(nullptr);
}

void TSqlForm::CreateActions()
{
    auto *actClear = new QAction(QStringLiteral("Clear"), this);
    actClear->setObjectName(QStringLiteral("actClear"));
    actClear->setToolTip(QStringLiteral("Clear Text"));
    connect(actClear, &QAction::triggered, ui->edtSql, &QPlainTextEdit::clear);
    ui->tbClear->setDefaultAction(actClear);

    auto *actRunSql = new QAction(QStringLiteral("Run"), this);
    // StartWorker and RunFinished find this action and actPause by object name with findChild, so
    // the names must stay as they are.
    actRunSql->setObjectName(QStringLiteral("actRunSql"));
    actRunSql->setToolTip(QStringLiteral("Execute"));
    actRunSql->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    // F5 and F8 fire only while focus is inside this window, so several open SQL windows do not
    // compete for the keys.
    actRunSql->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actRunSql, &QAction::triggered, this, &TSqlForm::Run);
    // Adding the action to the form lets the shortcut work even when the Run button does not have
    // focus.
    addAction(actRunSql);
    ui->tbRun->setDefaultAction(actRunSql);

    // Enabled while a run is under way: it interrupts the statement running and ends the run.
    auto *actPause = new QAction(QStringLiteral("Stop Execute"), this);
    actPause->setObjectName(QStringLiteral("actPause"));
    actPause->setToolTip(QStringLiteral("Stop Fetch"));
    actPause->setEnabled(false);
    connect(actPause, &QAction::triggered, this, &TSqlForm::Stop);
    ui->tbBreak->setDefaultAction(actPause);

    ui->edtSql->setContextMenuPolicy(Qt::DefaultContextMenu);

    auto *gridMenu = new QMenu(this);
    gridMenu->addAction(QStringLiteral("Font"), this, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, ui->SqlGrid->font(), this);
        if (ok)
            ui->SqlGrid->setFont(font);
    });
    QAction *copy = gridMenu->addAction(QStringLiteral("Copy"), ui->SqlGrid, &TPanDBGrid::CopySelection);
    copy->setToolTip(QStringLiteral("Copy From Grid"));
    // With CustomContextMenu the grid emits a point in viewport coordinates, which is mapped to
    // screen coordinates before the menu opens.
    ui->SqlGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->SqlGrid, &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint &at) { gridMenu->exec(ui->SqlGrid->viewport()->mapToGlobal(at)); });
}

void TSqlForm::SetDatabase(TDBObjectFactory *factory)
{
    Factory = factory;
    // With no factory the highlighter gets an empty dialect.
    Highlighter->SetDialect(factory != nullptr ? factory->GetDBTypeName() : QString());
}

void TSqlForm::SetStatement(const QString &text)
{
    QString statement = text;
    static const QString prefix = QStringLiteral("select * from [");
    // For an Access database, brackets are dropped around a plain identifier. For example, "select
    // * from [Orders]" has open 14 and close 21; mid(15, 6) is "Orders", which matches, so the
    // result is "select * from Orders".
    if (Factory != nullptr && Factory->GetDBTypeName() == QLatin1String("Access") && statement.startsWith(prefix)) {
        // A name with a blank or another sign of its own still needs its brackets.
        const int close = int(statement.indexOf(QLatin1Char(']')));
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        const int open = int(prefix.size()) - 1;
        if (close > open && plain.match(statement.mid(open + 1, close - open - 1)).hasMatch()) {
            // The closing bracket is removed first so that the index of the opening bracket stays
            // valid.
            statement.remove(close, 1);
            statement.remove(open, 1);
        }
    }
    ui->edtSql->setPlainText(statement);
}

bool TSqlForm::LoadSqlFile(const QString &file)
{
    QFile in(file);
    // In text mode line ends are translated, and the bytes are read as UTF-8. On failure the
    // editor is left unchanged.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowErrorMessage(this, QStringLiteral("Cannot open file \"") + file + QStringLiteral("\". ") + in.errorString());
        return false;
    }
    ui->edtSql->setPlainText(QString::fromUtf8(in.readAll()));
    TRecentFileList(SqlFileListKey).Add(file);
    return true;
}

bool TSqlForm::SaveSqlFile(const QString &file)
{
    QFile out(file);
    // A failed open, a failed write or a failed flush each reports the error and returns false;
    // the file may already have been truncated by then.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
        || out.write(ui->edtSql->toPlainText().toUtf8()) < 0 || !out.flush()) {
        ShowErrorMessage(this, QStringLiteral("Cannot write file \"") + file + QStringLiteral("\". ") + out.errorString());
        return false;
    }
    TRecentFileList(SqlFileListKey).Add(file);
    return true;
}

void TSqlForm::OpenFile()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open Sql File"), QString(), SqlFilter);
    if (!file.isEmpty())
        LoadSqlFile(file);
}

void TSqlForm::SaveFile()
{
    // With an empty editor there is nothing to save, so no dialog opens.
    if (ui->edtSql->toPlainText().isEmpty())
        return;
    QFileDialog dialog(this, QStringLiteral("Save Sql"), QString(), SqlFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    if (SaveSqlFile(file))
        ShowInfoMessage(this, QStringLiteral("Sql File \"") + file + QStringLiteral("\" Saved"));
}

QString TSqlForm::PrepareText(QString text)
{
    // QTextCursor::selectedText returns line breaks as U+2029, so without this step a selection
    // would split into a single line.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The parser prompts for values with an input dialog; a cancelled prompt yields nullopt.
    TDefinedValuesParser parser(&lines, [this](const QString &title, const QString &prompt) -> std::optional<QString> {
        bool ok = false;
        const QString value = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(value) : std::nullopt;
    });
    parser.CollectDefines();
    parser.ApplyDefines();
    // The DEFINE lines speak to this window, not to the database.
    QStringList statements;
    for (const QString &line : lines) {
        // Only lines that start with "DEFINE " after trimming, in any letter case, are dropped.
        if (!line.trimmed().startsWith(QLatin1String("DEFINE "), Qt::CaseInsensitive))
            statements << line;
    }
    dbc::Script macros;
    macros.setSql(statements.join(QLatin1Char('\n')));
    // Each macro the script finds in the remaining text takes its value from the parser's
    // AskValue.
    for (const QString &name : macros.macroNames())
        macros.setMacro(name, parser.AskValue(name));
    // The statements are joined with ";\n" so that StartWorker's splitter sees the same statement
    // boundaries.
    return macros.statements().join(QStringLiteral(";\n"));
}

void TSqlForm::Run()
{
    // Returns silently while a run is under way or when no database has been set.
    if (Worker != nullptr || Factory == nullptr)
        return;
    // Checks the connection against every window's runs, not just this window's own.
    if (BusyConnections().contains(Factory->GetConnection())) {
        ShowInfoMessage(this, QStringLiteral("Another SQL window is still running a statement on this database."));
        return;
    }
    CloseResult();
    // The timer starts before PrepareText, so any time spent answering its prompts counts in the
    // seconds shown.
    Elapsed.start();
    ui->SqlStatusBar->clearMessage();
    InfoLines.clear();
    AddInfo(QStringLiteral("Executing..."), false);
    ui->pnlGrid->hide();
    ui->pnlInfo->show();
    const QTextCursor cursor = ui->edtSql->textCursor();
    const QString text = PrepareText(cursor.hasSelection() ? cursor.selectedText() : ui->edtSql->toPlainText());
    // Text that is empty after preparation, such as text with only DEFINE lines, clears
    // "Executing..." and starts no thread.
    if (text.trimmed().isEmpty()) {
        InfoLines.clear();
        RenderInfo();
        return;
    }
    TLog::Global()->Info(QStringLiteral("TSqlForm.Run: ") + text);
    // RunFinished removes this wait cursor when the run ends.
    ui->edtSql->viewport()->setCursor(Qt::WaitCursor);
    StartWorker(text);
}

void TSqlForm::StartWorker(const QString &text)
{
    StopRequested = false;
    findChild<QAction *>(QStringLiteral("actPause"))->setEnabled(true);
    findChild<QAction *>(QStringLiteral("actRunSql"))->setEnabled(false);
    // A script that ends in a query shows that query's rows, as a single query does.
    dbc::Script splitter;
    splitter.setSql(text);
    QStringList statements = splitter.statements();
    QString query;
    // Only the last statement is split off. "delete from t; select * from t" runs "delete from t"
    // as the script and opens "select * from t"; a select earlier in the text runs inside the
    // script and its rows are not shown.
    if (!statements.isEmpty() && IsQueryText(statements.constLast()))
        query = statements.takeLast();
    const QString script = statements.join(QStringLiteral(";\n"));
    const bool count = !query.isEmpty() && !CodeOf(query).startsWith(QLatin1String("pragma"))
                       && Factory->GetDictionary()->CanCountRecords(query);
    // After a failed script every kind of database reconnects, except DBF.
    const bool reconnect = Factory->GetDBTypeName() != QLatin1String("DBF");
    dbc::Connection *connection = Factory->GetConnection();
    // The connection is marked busy before the thread starts; RunFinished or the destructor
    // removes the mark.
    BusyConnections().insert(connection);
    RunConnection = connection;
    // The strings, the flags and the connection are captured by value; only this form is shared
    // with the thread.
    Worker = QThread::create([=, this]() {
        // Held in a shared_ptr so that the posted lambda keeps the result alive after the thread
        // has ended.
        auto result = std::make_shared<TRunResult>();
        if (!script.isEmpty())
            RunScript(connection, script, reconnect, *result);
        // The query is skipped after a script error or a stop.
        if (!query.isEmpty() && result->Error.isEmpty() && !result->Stopped)
            OpenQuery(connection, query, count, *result);
        // The form waits for this thread before it goes, so it is there to post to.
        QMetaObject::invokeMethod(this, [this, result] { RunFinished(result); }, Qt::QueuedConnection);
    });
    Worker->start();
}

void TSqlForm::OpenQuery(dbc::Connection *connection, const QString &sql, bool count, TRunResult &result)
{
    auto model = std::make_unique<TQueryRowModel>();
    // A second attempt is made only when the message, once trimmed, is exactly "Invalid
    // expression"; any other error returns at once with Error set.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (StopRequested) {
            result.Stopped = true;
            return;
        }
        try {
            model->Open(connection, sql);
            // Clears the error left by a failed first attempt.
            result.Error.clear();
            break;
        } catch (const Exception &e) {
            if (Cancelled(e, result))
                return;
            result.Error = e.message();
            // The engine may refuse a statement once while its catalogue settles.
            if (e.message().trimmed() != QLatin1String("Invalid expression"))
                return;
        }
    }
    if (!result.Error.isEmpty())
        return;
    if (count && !StopRequested) {
        try {
            result.RecordCount = model->CountRecords();
        } catch (const Exception &e) {
            if (Cancelled(e, result))
                return;
            // Counting is a help: a statement that cannot be counted shows no count.
        }
    }
    if (StopRequested) {
        result.Stopped = true;
        return;
    }
    try {
        // A second statement, limited to one row, is opened only to read the field types; this
        // runs the SQL once more.
        dbc::Query fields(connection);
        fields.setSql(sql);
        fields.setFetchRows(1);
        fields.open();
        for (const dbc::Field &field : fields.fields())
            result.Kinds.push_back(KindOf(field.dataType()));
    } catch (const Exception &e) {
        if (Cancelled(e, result))
            return;
        // Without the kinds no cell opens the text viewer; the rows still show.
    }
    // A stop seen at this point still returns the model, but RunFinished discards a stopped
    // result.
    result.Stopped = StopRequested;
    // Made here so that the window thread never waits for the statement; it belongs there now.
    model->moveToThread(thread());
    result.Model = std::move(model);
}

void TSqlForm::RunScript(dbc::Connection *connection, const QString &sql, bool reconnect, TRunResult &result)
{
    dbc::Script script(connection);
    script.setSql(sql);
    // A failure is recorded as Error unless a stop is under way, and in every case the script is
    // aborted.
    script.setOnError([&](const QString &, const QString &message, dbc::Script::ErrorAction &action) {
        if (!Cancelled(Exception(message), result))
            result.Error = message;
        action = dbc::Script::ErrorAction::Abort;
    });
    script.setOnAfterStatement([&](const QString &, qint64 rows) {
        if (rows > 0) {
            const qint64 before = result.Affected;
            result.Affected += rows;
            // Progress is posted each time the total crosses a multiple of 1000. For example,
            // going from 950 to 1050 posts 1050, while a jump from 0 to 2500 posts once.
            if (result.Affected / 1000 > before / 1000) {
                const qint64 total = result.Affected;
                QMetaObject::invokeMethod(this, [this, total] { ShowProgress(total); }, Qt::QueuedConnection);
            }
        }
        // Throwing from the callback ends execute; the catch below marks the run as Stopped.
        if (StopRequested)
            throw Exception(QStringLiteral("Stopped by the user."));
    });
    try {
        script.execute();
    } catch (const Exception &e) {
        if (StopRequested)
            result.Stopped = true;
        else
            result.Error = e.message();
    }
    // Reconnects only after an error and only when reconnect is allowed; a stop alone sets no
    // Error and keeps the connection.
    if (result.Error.isEmpty() || !reconnect)
        return;
    // A failed statement can leave the connection in a state of its own (an open transaction, a
    // broken statement cache); the next run starts on a fresh one.
    try {
        connection->disconnect();
        connection->connect();
    } catch (const Exception &e) {
        // A failed reconnect is appended to the script's error.
        result.Error += QStringLiteral("\n") + e.message();
    }
}

bool TSqlForm::Cancelled(const Exception &failure, TRunResult &result) const
{
    // Without a stop request the failure is a real error, and the caller records it.
    if (!StopRequested)
        return false;
    // The database's own words for the interruption ("interrupted") would read as a fault.
    TLog::Global()->Info(QStringLiteral("TSqlForm.Run stopped: ") + failure.message());
    result.Stopped = true;
    result.Interrupted = true;
    return true;
}

void TSqlForm::ShowProgress(qint64 affected)
{
    // A progress event that arrives when no run is under way is ignored.
    if (Worker == nullptr)
        return;
    InfoLines.clear();
    AddInfo(QStringLiteral("Executing... ") + QString::number(affected) + QStringLiteral(" Affected"), false);
}

void TSqlForm::RunFinished(const std::shared_ptr<TRunResult> &result)
{
    // The thread posted this call as its last step, so this wait ends quickly; it guarantees the
    // thread has finished before it is deleted.
    Worker->wait();
    delete Worker;
    Worker = nullptr;
    InterruptAgain->stop();
    BusyConnections().remove(RunConnection);
    RunConnection = nullptr;
    findChild<QAction *>(QStringLiteral("actPause"))->setEnabled(false);
    findChild<QAction *>(QStringLiteral("actRunSql"))->setEnabled(true);
    ui->edtSql->viewport()->unsetCursor();
    // The "Executing..." line.
    InfoLines.clear();
    if (!result->Error.isEmpty()) {
        TLog::Global()->Error(QStringLiteral("TSqlForm.Run: ") + result->Error);
        AddInfo(result->Error, true);
        // The empty red line separates the error from the lines that follow.
        AddInfo(QString(), true);
    }
    if (result->Stopped)
        AddInfo(result->Interrupted
                    ? QStringLiteral("Stopped by the user: the statement under way was cancelled and changed nothing.")
                    : QStringLiteral("Stopped by the user."),
                false);
    const QString seconds = QString::number(Elapsed.elapsed() / 1000.0, 'f', 3);
    // A stopped run's model is not shown and is released together with the result.
    if (result->Model && !result->Stopped) {
        Model = std::move(result->Model);
        Model->setParent(nullptr);
        // Errors raised while later rows are fetched are shown in a message box.
        Model->SetErrorHandler([this](const QString &message) { ShowErrorMessage(this, message); });
        CellKinds.clear();
        for (TCellKind kind : result->Kinds)
            CellKinds << int(kind);
        ui->SqlGrid->SetRowModel(Model.get());
        ui->SqlGrid->resizeColumnsToContents();
        ui->SqlGrid->LimitColumnWidths(MaxColumnWidth);
        ui->pnlInfo->hide();
        ui->pnlGrid->show();
        QString status;
        // A count of -1 leaves the count out, so the status reads, for example, "0.034 second(s)"
        // alone, or "12 record(s)  0.034 second(s)" with a count.
        if (result->RecordCount >= 0)
            status = QString::number(result->RecordCount) + QStringLiteral(" record(s)  ");
        ui->SqlStatusBar->showMessage(status + seconds + QStringLiteral(" second(s)"));
        RenderInfo();
    } else {
        // A run without a model, which covers a script alone, a failed query and a stopped query,
        // shows the affected total and the time.
        AddInfo(QString::number(result->Affected) + QStringLiteral(" Affected"), false);
        AddInfo(seconds + QStringLiteral(" seconds. "), false);
        ui->pnlGrid->hide();
        ui->pnlInfo->show();
    }
    // Finished ends the event loop in RunAndWait.
    emit Finished();
}

void TSqlForm::Stop()
{
    // The flag is set even when nothing is running; StartWorker clears it for the next run.
    StopRequested = true;
    if (Worker == nullptr)
        return;
    InterruptRun();
    InterruptAgain->start();
}

void TSqlForm::InterruptRun()
{
    if (RunConnection != nullptr)
        RunConnection->interrupt();
}

void TSqlForm::RunAndWait()
{
    QEventLoop loop;
    connect(this, &TSqlForm::Finished, &loop, &QEventLoop::quit);
    Run();
    // When Run started no thread (busy, empty text or no factory), Finished never comes, so the
    // loop is not entered.
    if (Worker != nullptr)
        loop.exec();
}

void TSqlForm::ShowModalAndRun()
{
    setWindowFlags(Qt::Dialog);
    setWindowState(Qt::WindowNoState);
    resize(820, 560);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The run completes before the modal window opens, so the window shows its result from the
    // start.
    RunAndWait();
    exec();
}

void TSqlForm::CloseResult()
{
    // The grid is detached before the model is closed and freed, so it never reads a closed or
    // deleted model.
    ui->SqlGrid->SetRowModel(nullptr);
    if (Model)
        Model->Close();
    Model.reset();
    CellKinds.clear();
}

void TSqlForm::AddInfo(const QString &line, bool error)
{
    InfoLines.append({line, error});
    RenderInfo();
}

void TSqlForm::RenderInfo()
{
    QString html;
    for (const auto &[line, error] : InfoLines)
        html += QStringLiteral("<div style=\"color:%1; white-space:pre-wrap\">%2&nbsp;</div>")
                    .arg(error ? QStringLiteral("red") : QStringLiteral("black"), line.toHtmlEscaped());
    ui->memInfo->setHtml(html);
}

QString TSqlForm::GetInfoText() const
{
    QStringList lines;
    for (const auto &entry : InfoLines)
        lines << entry.first;
    return lines.join(QLatin1Char('\n'));
}

bool TSqlForm::IsGridShown() const
{
    return !ui->pnlGrid->isHidden();
}

QString TSqlForm::GetStatusText() const
{
    return ui->SqlStatusBar->currentMessage();
}

TPanDBGrid *TSqlForm::GetGrid() const
{
    return ui->SqlGrid;
}

void TSqlForm::ShowCell(const QModelIndex &index)
{
    // CellKinds is empty when the field types could not be read, and then no cell opens the
    // viewer.
    if (!Model || !index.isValid() || index.column() >= CellKinds.size())
        return;
    const auto kind = TCellKind(CellKinds.at(index.column()));
    if (kind == TCellKind::Plain)
        return;
    // The viewer is created on first use and kept as a child of this form.
    if (!TextViewer)
        TextViewer = new TTextViewerForm(this);
    const QString text = Model->CellText(index.row(), index.column());
    // The model gives binary values as hexadecimal digits already.
    if (kind == TCellKind::Binary)
        TextViewer->SetBinary(QByteArray::fromHex(text.toLatin1()));
    else
        TextViewer->SetText(text);
    TextViewer->exec();
}

void TSqlForm::Navigate(int step)
{
    if (!Model)
        return;
    TPanDBGrid *grid = ui->SqlGrid;
    // With no current cell, both row and column start at 0.
    const int current = qMax(0, grid->currentIndex().row());
    int row = current;
    if (step == -2) {
        row = 0;
    } else if (step == -1) {
        row = current - 1;
    } else if (step == 1) {
        row = current + 1;
        // Next past the rows loaded so far fetches one more batch first.
        if (row >= Model->rowCount() && Model->canFetchMore())
            Model->fetchMore();
    } else {
        // Last fetches every remaining row. Processing events other than user input keeps the
        // window painting while it does.
        while (Model->canFetchMore()) {
            Model->fetchMore();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        row = Model->rowCount() - 1;
    }
    // Keeps the row within the loaded rows; for example, Prior on row 0 stays on row 0.
    row = qBound(0, row, Model->rowCount() - 1);
    const int column = qMax(0, grid->currentIndex().column());
    grid->setCurrentIndex(Model->index(row, column));
    grid->scrollTo(Model->index(row, column));
}

void TSqlForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->edtSql->setFocus();
}

void TSqlForm::keyPressEvent(QKeyEvent *event)
{
    // As a child window Esc would close the window and the text typed into it; it stops a run.
    if (event->key() == Qt::Key_Escape && !isModal()) {
        // Esc outside a run is still consumed, so it never closes the window.
        if (IsRunning())
            Stop();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSqlForm::closeEvent(QCloseEvent *event)
{
    if (Worker != nullptr) {
        StopRequested = true;
        // Waits for the thread as the destructor does; the thread's queued RunFinished later
        // deletes it and removes the busy mark.
        while (!Worker->wait(100))
            InterruptRun();
    }
    CloseResult();
    QDialog::closeEvent(event);
}
