/*
 * Answers a catalog question by taking all of its rows from the provider session at once and
 * filtering them in memory by the restrictions. DataSet then reads the remaining rows one by one
 * through fetchRow.
 */
#include "MetaData.h"

#include "Connection.h"
#include "MetaDataShape.h"
#include "ProviderSession.h"
#include "util/Exception.h"

namespace dbc {

void MetaData::open()
{
    close();
    if (!m_connection)
        throw Exception(QStringLiteral("Metadata has no connection"));
    // Checked before asking the provider, so every provider refuses unknown kinds alike.
    MetaDataShape::emptyAnswer(m_kind);
    m_answer = m_connection->session().metaData(m_kind, m_restrictions);
    applyRestrictions();
    // This must be reset before openResult, which reads the first row through fetchRow.
    m_nextRow = 0;
    openResult(m_answer.columns);
}

void MetaData::close()
{
    DataSet::close();
    m_answer = RowSet();
    m_nextRow = 0;
}

bool MetaData::fetchRow(QVector<QVariant> &values)
{
    if (m_nextRow >= m_answer.rows.size())
        return false;
    values = m_answer.rows[m_nextRow++];
    return true;
}

void MetaData::applyRestrictions()
{
    for (int i = 0; i < m_restrictions.count(); ++i) {
        const QString name = m_restrictions.name(i);
        const QString wanted = m_restrictions.valueFromIndex(i);
        if (wanted.isEmpty())
            continue;
        // Each non-empty restriction narrows what the earlier ones left: TABLE_TYPE=view keeps
        // only rows whose TABLE_TYPE reads "VIEW" in any case.
        const int column = m_answer.columnIndex(name);
        if (column < 0)
            throw Exception(QStringLiteral("Unknown restriction '%1' for metadata kind '%2'").arg(name, m_kind));
        auto &rows = m_answer.rows;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const QVector<QVariant> &row) {
                                      return row[column].toString().compare(wanted, Qt::CaseInsensitive) != 0;
                                  }),
                   rows.end());
    }
}

} // namespace dbc
