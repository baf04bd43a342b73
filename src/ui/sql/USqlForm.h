// The SQL window of one database side.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <atomic>
#include <memory>

namespace Ui {
class TSqlForm;
}
class QThread;
class QTimer;
namespace dbc {
class Connection;
}
class Exception;
class TDBObjectFactory;
class TPanDBGrid;
class TQueryRowModel;
class TSqlHighlighter;
class TTextViewerForm;

// "Query": an SQL editor over one side's database, with the rows of a query in a grid read as
// they are looked at (TQueryRowModel) or the messages of other statements in memInfo.
//
// Statements run on a worker thread so that the window keeps painting and answers Stop Execute,
// which interrupts the statement under way (it changes nothing, the connection stays as it was)
// and runs no further statement; the window reports the run as stopped by the user, not as an
// error. While a run is under way the side's connection belongs to it: the form starts no second
// run. The text to run is the selection when there is one, else the whole text; "DEFINE" lines
// and "&&name" references are resolved first. A statement that begins (after comments) with
// "select" or "pragma" opens as a query; anything else runs as a script of statements, each
// committed on its own, stopping at the first that fails (its message in red; the statements
// before it stay committed), after which the connection is opened anew. A script whose last
// statement is a query shows that query's rows.
class TSqlForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSqlForm(QWidget *parent = nullptr);
    ~TSqlForm() override;

    // The side whose connection runs the statements (not owned).
    void SetDatabase(TDBObjectFactory *factory);
    // Puts text into the editor; on Access "select * from [name]" loses the brackets of a plain
    // name (one without blanks or other signs).
    void SetStatement(const QString &text);
    // Loads file into the editor and the recent SQL files; false (and a message) when it cannot
    // be read.
    bool LoadSqlFile(const QString &file);
    // Writes the editor to file and adds it to the recent SQL files; false (and a message) when
    // it cannot be written.
    bool SaveSqlFile(const QString &file);
    // Starts a run (actRunSql); returns at once, Finished is emitted when the run has ended.
    void Run();
    // Stops the run under way: its current statement is interrupted and no further one starts.
    void Stop();
    bool IsRunning() const { return Worker != nullptr; }
    // Runs and waits for the end while the window keeps painting (for callers that need the
    // outcome before they go on).
    void RunAndWait();
    // View of a converted table: a normal window centred on the screen, run, then shown modally.
    void ShowModalAndRun();

    // memInfo's lines as shown.
    QString GetInfoText() const;
    // Whether the grid panel (a result set) is shown rather than the messages.
    bool IsGridShown() const;
    QString GetStatusText() const;
    TPanDBGrid *GetGrid() const;
    TQueryRowModel *GetModel() const { return Model.get(); }
    // The text viewer of the last clicked memo or binary cell; null before one.
    TTextViewerForm *GetTextViewer() const { return TextViewer; }

signals:
    void Finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct TRunResult;

    void CreateActions();
    void OpenFile();
    void SaveFile();
    void ShowCell(const QModelIndex &index);
    void Navigate(int step);
    // The text to run with its defined values in place; empty when nothing is left to run.
    QString PrepareText(QString text);
    void StartWorker(const QString &text);
    // On the worker thread: text as a script of statements, and sql opened as a query.
    void RunScript(dbc::Connection *connection, const QString &sql, bool reconnect, TRunResult &result);
    void OpenQuery(dbc::Connection *connection, const QString &sql, bool count, TRunResult &result);
    void RunFinished(const std::shared_ptr<TRunResult> &result);
    void AddInfo(const QString &line, bool error);
    void RenderInfo();
    void ShowProgress(qint64 affected);
    // On the worker thread: whether failure ends a run the user stopped (then noted in result).
    bool Cancelled(const Exception &failure, TRunResult &result) const;
    // Interrupts the statement of the run under way (window thread).
    void InterruptRun();
    void CloseResult();

    std::unique_ptr<Ui::TSqlForm> ui;
    TSqlHighlighter *Highlighter;
    TDBObjectFactory *Factory = nullptr;
    std::unique_ptr<TQueryRowModel> Model;
    // Made on first use, a child of the form.
    TTextViewerForm *TextViewer = nullptr;
    QThread *Worker = nullptr;
    // The connection the run under way uses.
    dbc::Connection *RunConnection = nullptr;
    std::atomic_bool StopRequested{false};
    // Repeats the interruption while a stopped run has not ended: a statement the worker starts
    // just after Stop would not see the first one.
    QTimer *InterruptAgain;
    QElapsedTimer Elapsed;
    // Per result column: 0 plain, 1 memo (text viewer), 2 binary (hexadecimal in the viewer).
    QList<int> CellKinds;
    // memInfo's lines, each with whether it reports an error (shown red).
    QList<QPair<QString, bool>> InfoLines;
};
