// The rows of a query, read as they are looked at.
#pragma once

#include <QAbstractTableModel>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>

namespace dbc {
class Connection;
class Query;
}

// A read-only table model over the result of one SQL statement, for grids of query rows (the
// data view, the SQL window, the wizard's previews).
//
// Rows are read lazily through a forward-only query: the model starts with the first block and
// grows by a further block whenever the view asks (canFetchMore/fetchMore), so a million-row
// table opens at once. Memory stays bounded because only a window of at most GetWindowRows() rows
// (the rows read last) is kept; a row before the window is read again by reopening the query and
// stepping forward to it, which costs a pass over the rows before it, the price of going back a
// long way in a forward-only result. Cells are kept as display text (NULL as an invalid
// QVariant), so a row costs the same whatever the provider's value types.
//
// An error of the statement is raised from Open; an error while reading on stops the result:
// the model keeps the rows it has, offers no more and reports the error once to the error handler
// (queued, as it may come up while the view paints).
class TQueryRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using TErrorHandler = std::function<void(const QString &message)>;

    explicit TQueryRowModel(QObject *parent = nullptr);
    ~TQueryRowModel() override;

    // Rows read when the result opens (50: the first rows show at once).
    void SetBlockRows(int rows);
    int GetBlockRows() const { return BlockRows; }
    // Rows read by each later fetch (500). The view spends about the same time on layout and
    // painting after every fetch whatever its size, so larger steps reach the end of a long
    // result sooner: bench_ui_dataview measured a million rows scrolled to the end in 193 s at 50
    // rows a step, 17 s at 500 and 4 s at 5000, at the same peak memory (56-61 MiB).
    void SetFetchMoreRows(int rows);
    int GetFetchMoreRows() const { return FetchMoreRows; }
    // The most rows kept in memory at once (at least two of the larger blocks).
    void SetWindowRows(int rows);
    int GetWindowRows() const { return WindowRows; }
    void SetErrorHandler(TErrorHandler handler) { OnError = std::move(handler); }

    // Runs sql on connection (not owned) and shows its first block; raises the database's error.
    void Open(dbc::Connection *connection, const QString &sql);
    // Ends the result and empties the model.
    void Close();
    bool IsOpen() const;

    // Rows read so far (the row count the view sees), and whether the result has more.
    int GetFetchedRows() const { return FetchedRows; }
    bool AtEnd() const { return Complete; }
    // Rows held in memory now.
    int GetCachedRows() const { return static_cast<int>(Window.size()); }
    // The number of rows of the whole result by a count over the statement; raises the
    // database's message when it cannot be counted.
    int CountRecords();

    // The cell's text as copied: empty for NULL.
    QString CellText(int row, int column) const;
    QStringList ColumnTitles() const;
    // Calls visit with every row of the whole result from the first, read by a query of its own
    // so that the rows on show stay where they are.
    void ForEachRow(const std::function<void(const QStringList &values)> &visit) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    using TRow = QVector<QVariant>;

    int WindowEnd() const { return WindowStart + static_cast<int>(Window.size()); }
    // Reads on until the window reaches row end (or the result ends), dropping the oldest rows
    // beyond the window's size; returns the window's end.
    int ReadUntil(int end) const;
    // Makes row part of the window, reopening the query when it lies before it.
    const TRow *RowAt(int row) const;
    void ReopenAt(int row) const;
    void ClearState();
    void TrimWindow() const;
    void Fail(const QString &message) const;
    static QString DisplayText(const QVariant &value, int role);

    dbc::Connection *Connection = nullptr;
    QString Sql;
    std::unique_ptr<dbc::Query> Query;
    QStringList Titles;
    QVector<bool> BinaryColumns;
    int BlockRows = 50;
    int FetchMoreRows = 500;
    int WindowRows = 20000;
    int FetchedRows = 0;
    // The kept rows: rows WindowStart .. WindowStart + Window.size() - 1 of the result; the query
    // stands on the row after the last of them.
    mutable std::deque<TRow> Window;
    mutable int WindowStart = 0;
    // The query has no row after the window.
    mutable bool QueryAtEnd = true;
    // Every row of the result has been fetched (or reading failed): nothing more to fetch.
    mutable bool Complete = true;
    // Reading failed; the rows kept are still shown, nothing is read again.
    mutable bool Failed = false;
    QVector<bool> NumberColumns;
    TErrorHandler OnError;
};
