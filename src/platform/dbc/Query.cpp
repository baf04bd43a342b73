#include "Query.h"

#include "Connection.h"
#include "ProviderSession.h"
#include "ProviderStatement.h"
#include "SqlLexer.h"
#include "util/BoolText.h"
#include "util/Exception.h"

#include <QRegularExpression>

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
    if (StrToBoolDef(m_options.value(QStringLiteral("FetchAll")), false))
        fillBuffer(-1);
    openResult(m_statement->columns());
}

void Query::close()
{
    DataSet::close();
    m_buffer.clear();
    m_bufferedRows = 0;
    m_nextRow = 0;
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
    if (m_nextRow == m_bufferedRows)
        fillBuffer(m_fetchRows);
    if (m_nextRow == m_bufferedRows)
        return false;
    values.swap(m_buffer[m_nextRow++]);
    // The row handed back keeps its storage for the next block, unless it holds large values:
    // kept, they would be held until a block reaches this row again.
    if (m_largeRows)
        m_buffer[m_nextRow - 1].clear();
    return true;
}

namespace {

// A block ends early once its rows hold this much text and bytes: a table of large objects is
// read one or a few rows ahead, not a whole block of large values at once.
constexpr qsizetype ReadAheadBytes = 4 * 1024 * 1024;

qsizetype rowBytes(const QVector<QVariant> &row)
{
    qsizetype bytes = 0;
    for (const QVariant &value : row) {
        if (value.typeId() == QMetaType::QString)
            bytes += static_cast<const QString *>(value.constData())->size() * qsizetype(sizeof(QChar));
        else if (value.typeId() == QMetaType::QByteArray)
            bytes += static_cast<const QByteArray *>(value.constData())->size();
    }
    return bytes;
}

} // namespace

void Query::fillBuffer(int rows)
{
    // Only called when every buffered row has been handed out. rows < 0: everything left.
    m_bufferedRows = 0;
    m_nextRow = 0;
    m_largeRows = false;
    qsizetype bytes = 0;
    for (int i = 0; (rows < 0 || i < rows) && !m_statementExhausted; ++i) {
        if (m_bufferedRows == m_buffer.size())
            m_buffer.emplace_back();
        if (!m_statement->fetch(m_buffer[m_bufferedRows])) {
            m_statementExhausted = true;
            break;
        }
        ++m_bufferedRows;
        ++m_rowsFetched;
        if (rows >= 0 && (bytes += rowBytes(m_buffer[m_bufferedRows - 1])) > ReadAheadBytes) {
            // The rows past this short block would keep the large values of earlier blocks.
            m_buffer.resize(m_bufferedRows);
            m_largeRows = true;
            break;
        }
    }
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
