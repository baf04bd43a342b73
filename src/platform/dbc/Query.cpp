#include "Query.h"

#include "Connection.h"
#include "ConnectionGate.h"
#include "ProviderSession.h"
#include "ProviderStatement.h"
#include "ReadAheadThread.h"
#include "SqlLexer.h"
#include "util/BoolText.h"
#include "util/Exception.h"

#include <QRegularExpression>

#include <utility>

namespace dbc {

Query::Query(Connection *connection)
{
    setConnection(connection);
}

Query::~Query()
{
    close();
    m_statement.reset();
    if (m_connection)
        m_connection->detach(this);
}

void Query::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    close();
    unprepare();
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
    if (m_connection)
        m_connection->attach(this);
}

void Query::setSql(const QString &sql)
{
    close();
    unprepare();
    m_sql = sql;
    m_params.reset(SqlLexer::parameterNames(sql));
}

void Query::setFetchRows(int rows)
{
    m_fetchRows = qMax(1, rows);
}

void Query::prepare()
{
    ensureStatement();
    m_prepared = true;
}

void Query::unprepare()
{
    if (!m_prepared)
        return;
    close();
    m_statement.reset();
    m_prepared = false;
}

bool Query::returnsResultSet()
{
    ensureStatement();
    return m_statement->returnsRows();
}

void Query::execute()
{
    close();
    ensureStatement();
    m_statement->bind(m_params);
    m_statement->execute();
    m_rowsAffected = m_statement->rowsAffected();
    if (!m_statement->returnsRows()) {
        close();
        return;
    }
    m_statementExhausted = false;
    if (StrToBoolDef(m_options.value(QStringLiteral("FetchAll")), false)) {
        otherBlock().fill(*m_statement, -1);
        m_currentBlock = 1 - m_currentBlock;
        useRows(currentBlock().count + 1); // one fetch of everything
    }
    openResult(m_statement->columns());
}

void Query::close()
{
    waitForReadAhead();
    DataSet::close();
    for (RowBlock &block : m_blocks)
        block.clear();
    m_nextRow = 0;
    m_chunkEnd = 0;
    m_statementExhausted = true;
    m_rowsFetched = 0;
    m_countedRows = -1;
    if (m_statement) {
        m_statement->reset();
        if (!m_prepared)
            m_statement.reset();
    }
}

int Query::recordCount()
{
    if (!active())
        return 0;
    if (!m_queryRecordCount)
        return m_rowsFetched;
    if (m_countedRows < 0)
        m_countedRows = countByStatement();
    return m_countedRows;
}

bool Query::fetchRow(QVector<QVariant> &values)
{
    if (m_nextRow == m_chunkEnd && !takeChunk())
        return false;
    values.swap(currentBlock().rows[m_nextRow++]);
    return true;
}

bool Query::takeChunk()
{
    if (m_statementExhausted)
        return false;
    const RowBlock &block = currentBlock();
    if (m_nextRow == block.count && !block.ended && !block.error)
        takeBlock();
    return useRows(static_cast<size_t>(m_fetchRows));
}

void Query::takeBlock()
{
    if (m_readAheadThread && m_readAheadThread->pending())
        m_readAheadThread->wait();
    else
        otherBlock().fill(*m_statement, m_fetchRows);
    m_currentBlock = 1 - m_currentBlock;
    m_nextRow = 0;
    m_chunkEnd = 0;
    // After a failure the statement is read again only when asked for, as without read-ahead.
    if (!currentBlock().ended && !currentBlock().error)
        startReadAhead();
}

bool Query::useRows(size_t limit)
{
    RowBlock &block = currentBlock();
    const size_t left = block.count - m_nextRow;
    const size_t rows = qMin(left, limit);
    m_chunkEnd = m_nextRow + rows;
    m_rowsFetched += static_cast<int>(rows);
    if (left < limit) {
        // The rows read before the failure stay for the fetches after it.
        m_statementExhausted = block.ended;
        if (block.error)
            std::rethrow_exception(std::exchange(block.error, nullptr));
    }
    return rows > 0;
}

void Query::startReadAhead()
{
    ConnectionGate *gate = m_readAhead && !m_statementExhausted ? m_statement->connectionGate() : nullptr;
    if (!gate)
        return;
    if (!m_readAheadThread)
        m_readAheadThread = std::make_unique<ReadAheadThread>();
    m_readAheadThread->start(*m_statement, *gate, otherBlock(), m_fetchRows);
}

void Query::waitForReadAhead()
{
    if (m_readAheadThread)
        m_readAheadThread->wait();
}

int Query::countByStatement()
{
    static const QRegularExpression trailingSemicolons(QStringLiteral("[\\s;]+$"));
    QString inner = m_sql;
    inner.remove(trailingSemicolons);
    Query counter(m_connection);
    counter.setSql(QStringLiteral("select count(*) from (\n%1\n) q").arg(inner));
    for (int i = 0; i < counter.params().count(); ++i) {
        if (const Param *p = m_params.findParam(counter.params()[i].name()))
            counter.params()[i] = *p;
    }
    counter.execute();
    return static_cast<int>(counter.field(0).asLargeInt());
}

void Query::releaseSession()
{
    close();
    m_statement.reset();
    m_prepared = false;
}

void Query::connectionDestroyed()
{
    releaseSession();
    m_connection = nullptr;
}

Connection &Query::requireConnection() const
{
    if (!m_connection)
        throw Exception(QStringLiteral("Query has no connection"));
    return *m_connection;
}

void Query::ensureStatement()
{
    if (!m_statement)
        m_statement = requireConnection().session().prepare(m_sql);
}

} // namespace dbc
