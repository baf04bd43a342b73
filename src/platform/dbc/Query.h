// A statement with parameters and a forward-only result.
#pragma once

#include "ConnectionClient.h"
#include "DataSet.h"
#include "Params.h"
#include "RowBlock.h"
#include "util/StringList.h"

#include <memory>
#include <vector>

namespace dbc {

class Connection;
class ProviderStatement;
class ReadAheadThread;

/// One SQL statement run on a connection, with ":name" parameters and a forward-only result
/// that is fetched from the database in blocks of `fetchRows()` rows.
///
/// Setting the SQL text rebuilds `params()` from the text (each name once, in order). A query
/// prepares its statement when it first runs and drops it when the result is closed, unless it
/// was prepared explicitly with `prepare()`: then every `execute()` reuses it with the current
/// parameter values until `unprepare()` or a new SQL text.
///
/// With read-ahead on, a thread of the query's own reads the next block while the rows of the
/// last one are used; the rows, and the failures met reading them, come out as they would
/// without it.
///
/// Specific options: "FetchAll" = "True" reads the whole result when it opens (then
/// `recordCount()` is exact without a count statement).
class Query : public DataSet, private ConnectionClient
{
public:
    explicit Query(Connection *connection = nullptr);
    ~Query() override;

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection);

    const QString &sql() const { return m_sql; }
    /// Replaces the statement; closes the result and unprepares.
    void setSql(const QString &sql);

    Params &params() { return m_params; }
    /// The parameter named `name`; raises "Parameter 'name' not found" when there is none.
    Param &paramByName(const QString &name) { return m_params.paramByName(name); }

    StringList &specificOptions() { return m_options; }

    int fetchRows() const { return m_fetchRows; }
    /// Rows fetched from the database at a time (at least 1).
    void setFetchRows(int rows);

    bool readAhead() const { return m_readAhead; }
    /// On: once a block of rows is taken into use, the next one is read on another thread,
    /// which has the connection to itself meanwhile (anything else that uses the connection
    /// waits for it). Providers that can not lend their connection read as without it.
    void setReadAhead(bool on) { m_readAhead = on; }

    bool queryRecordCount() const { return m_queryRecordCount; }
    /// On: `recordCount()` runs "select count(*)" over the statement. Off: it counts the rows
    /// fetched so far (all of them with "FetchAll").
    void setQueryRecordCount(bool on) { m_queryRecordCount = on; }

    void prepare();
    void unprepare();
    bool prepared() const { return m_prepared; }
    /// True when the statement returns rows; prepares it to find out.
    bool returnsResultSet();

    /// Runs the statement with the current parameter values. A statement that returns rows
    /// leaves its result open (`active()`), positioned on the first row.
    void execute();
    /// The same as `execute()`, for statements run for their rows.
    void open() { execute(); }
    /// Ends the result and releases the database's cursor.
    void close() override;

    /// Rows inserted, updated or deleted by the last `execute()`.
    qint64 rowsAffected() const { return m_rowsAffected; }

    /// See `setQueryRecordCount`. The count statement runs once per result, with the current
    /// parameter values; its failure raises the database's message.
    int recordCount() override;

protected:
    bool fetchRow(QVector<QVariant> &values) override;

private:
    void releaseSession() override;
    void connectionDestroyed() override;
    Connection &requireConnection() const;
    void ensureStatement();
    RowBlock &currentBlock() { return m_blocks[m_currentBlock]; }
    RowBlock &otherBlock() { return m_blocks[1 - m_currentBlock]; }
    /// Makes the next `fetchRows()` rows current, reading a block when the current one is used
    /// up; false when there are none.
    bool takeChunk();
    /// Makes the block after the current one current, read here unless it is read ahead.
    void takeBlock();
    /// Hands out the next `limit` rows of the current block (fewer at its end) as one fetch of
    /// that many rows from the database would: the end of the result, or the failure the block
    /// met, comes with the rows before it.
    bool useRows(size_t limit);
    void startReadAhead();
    void waitForReadAhead();
    int countByStatement();

    Connection *m_connection = nullptr;
    QString m_sql;
    Params m_params;
    StringList m_options;
    int m_fetchRows = 25;
    bool m_queryRecordCount = false;
    bool m_prepared = false;
    std::unique_ptr<ProviderStatement> m_statement;
    // The rows of the current block from m_nextRow on are not handed out yet; those before
    // m_chunkEnd are fetched as far as the caller can tell. Blocks are read into the rows of
    // earlier blocks: the data set hands back the row it is done with, so values are read into
    // storage that is already there. With read-ahead the other block is being read meanwhile; it
    // never holds a row the data set has not handed back. A block read ahead holds many fetches'
    // rows, so that the reading thread is woken rarely.
    RowBlock m_blocks[2];
    int m_currentBlock = 0;
    size_t m_nextRow = 0;
    size_t m_chunkEnd = 0;
    bool m_readAhead = false;
    std::unique_ptr<ReadAheadThread> m_readAheadThread;
    bool m_statementExhausted = true;
    int m_rowsFetched = 0;
    int m_countedRows = -1;
    qint64 m_rowsAffected = 0;
};

} // namespace dbc
