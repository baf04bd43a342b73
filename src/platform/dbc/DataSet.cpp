#include "DataSet.h"

#include "util/Exception.h"

namespace dbc {

void DataSet::next()
{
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

Field &DataSet::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw Exception(QStringLiteral("Field index %1 out of range (%2 fields)").arg(index).arg(fieldCount()));
    return m_fields[static_cast<size_t>(index)];
}

Field *DataSet::findField(const QString &name)
{
    for (Field &f : m_fields) {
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
    m_row.clear();
    if (!fetchRow(m_row)) {
        m_onRow = false;
        for (Field &f : m_fields)
            f.setValue(QVariant());
        return;
    }
    ++m_recNo;
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i].setValue(i < static_cast<size_t>(m_row.size()) ? m_row[static_cast<int>(i)] : QVariant());
}

} // namespace dbc
