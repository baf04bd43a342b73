/*
 * Streams every row of one Access table through a cursor, reading from the session's reader.
 * execute() takes the session's current reader and opens a cursor on it, and fetch() converts each
 * row until the cursor ends or the select's limit is reached. reset() drops the cursor and the row
 * count, so the next execute() starts over on whatever reader the session holds then.
 */
#include "AccessTableStatement.h"

#include "AccessSession.h"
#include "util/Exception.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>

namespace dbc {

AccessTableStatement::AccessTableStatement(const AccessSession &session, AccessSelect select,
                                           const AccessTypeMap &typeMap)
    : m_session(session), m_select(std::move(select)), m_typeMap(typeMap)
{
}

AccessTableStatement::~AccessTableStatement() = default;

void AccessTableStatement::execute()
{
    reset();
    // Holding this shared reader keeps the cursor's database alive even if a commit replaces the
    // session's reader mid-read.
    m_reader = m_session.reader();
    try {
        m_cursor = std::make_unique<accessdb::Cursor>(m_reader->cursor(m_select.table.toStdString()));
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

std::vector<ColumnDef> AccessTableStatement::columns() const
{
    try {
        // Before any execute() there is no held reader, so the session's current one describes the
        // table.
        const auto reader = m_reader ? m_reader : m_session.reader();
        const auto table = reader->tableDef(m_select.table.toStdString());
        const bool unicodeText = reader->format().version != accessdb::FileVersion::Jet3;
        std::vector<ColumnDef> columns;
        for (const accessdb::Column &c : table->columns)
            columns.push_back(m_typeMap.column(c, unicodeText));
        return columns;
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
}

bool AccessTableStatement::fetch(QVector<QVariant> &values)
{
    // A negative limit means no cap; m_read counts rows returned since the last reset().
    const qint64 limit = m_select.limit();
    if (!m_cursor || (limit >= 0 && m_read >= limit))
        return false;
    try {
        if (!m_cursor->next())
            return false;
    } catch (const accessdb::Error &e) {
        throw Exception(QString::fromStdString(e.what()));
    }
    ++m_read;
    const auto &row = m_cursor->values();
    values.resize(static_cast<int>(row.size()));
    for (size_t i = 0; i < row.size(); ++i)
        values[static_cast<int>(i)] = AccessTypeMap::value(row[i]);
    return true;
}

void AccessTableStatement::reset()
{
    m_cursor.reset();
    m_read = 0;
}

} // namespace dbc
