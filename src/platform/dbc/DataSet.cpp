/*
 * Keeps the fields and current row of a result. openResult makes one Field per column and loads
 * the first row, next loads each further row through fetchRow, and close or a new openResult
 * clears everything. After the last row the fields read as null and next fetches no more.
 */
#include "DataSet.h"

#include "util/Exception.h"

namespace dbc {

void DataSet::next()
{
    // Once past the end, further calls do nothing.
    if (m_onRow)
        loadRow();
}

void DataSet::close()
{
    clearResult();
}

void DataSet::clearResult()
{
    m_fields.clear();
    m_row.clear();
    m_active = false;
    m_onRow = false;
    m_recNo = 0;
}

void DataSet::indexError(int index) const
{
    throw Exception(QStringLiteral("Field index %1 out of range (%2 fields)").arg(index).arg(fieldCount()));
}

Field *DataSet::findField(const QString &name)
{
    for (Field &f : m_fields) {
        // The comparison ignores case; with duplicate names, the first field wins.
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw Exception(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const Field &f : m_fields)
        names.append(f.name());
    return names;
}

void DataSet::openResult(const std::vector<ColumnDef> &columns)
{
    clearResult();
    for (const ColumnDef &c : columns)
        m_fields.emplace_back(c);
    m_active = true;
    m_onRow = true;
    loadRow();
}

void DataSet::loadRow()
{
    // At the end, every field becomes null and m_recNo stays at the number of rows read.
    if (!fetchRow(m_row)) {
        m_onRow = false;
        for (Field &f : m_fields)
            f.setValue(QVariant());
        return;
    }
    ++m_recNo;
    // The fields take the values over; the row keeps the previous ones, whose storage the next
    // fetch reuses.
    const size_t fetched = qMin(m_fields.size(), static_cast<size_t>(m_row.size()));
    QVariant *values = m_row.data();
    for (size_t i = 0; i < fetched; ++i)
        m_fields[i].swapValue(values[i]);
    for (size_t i = fetched; i < m_fields.size(); ++i)
        m_fields[i].setValue(QVariant());
}

} // namespace dbc
