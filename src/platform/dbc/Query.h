// A statement with parameters and a forward-only result.
#pragma once

#include "ConnectionClient.h"
#include "DataSet.h"
#include "Params.h"
#include "util/StringList.h"

#include <memory>
#include <vector>

namespace dbc {

class Connection;
class ProviderStatement;

/// One SQL statement run on a connection, with ":name" parameters and a forward-only result
/// that is fetched from the database in blocks of `fetchRows()` rows (fewer when the rows hold
/// large values: a block stops after a few megabytes).
///
/// Setting the SQL text rebuilds `params()` from the text (each name once, in order). A query
/// prepares its statement when it first runs and drops it when the result is closed, unless it
/// was prepared explicitly with `prepare()`: then every `execute()` reuses it with the current
/// parameter values until `unprepare()` or a new SQL text.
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
    void fillBuffer(int rows);
    int countByStatement();

    Connection *m_connection = nullptr;
    QString m_sql;
    Params m_params;
    StringList m_options;
    int m_fetchRows = 25;
    bool m_queryRecordCount = false;
    bool m_prepared = false;
    std::unique_ptr<ProviderStatement> m_statement;
    // The rows of the block read last, from m_nextRow on not handed out yet. A block is read
    // when the previous one is used up, into the rows of the previous blocks: the data set hands
    // back the row it is done with, so values are read into storage that is already there.
    std::vector<QVector<QVariant>> m_buffer;
    size_t m_bufferedRows = 0;
    size_t m_nextRow = 0;
    bool m_largeRows = false; ///< the block ended early on the size of its values
    bool m_statementExhausted = true;
    int m_rowsFetched = 0;
    int m_countedRows = -1;
    qint64 m_rowsAffected = 0;
};

} // namespace dbc
