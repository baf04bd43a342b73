// Forward reading of rows, shared by queries and metadata answers.
#pragma once

#include "Field.h"

#include <QStringList>

#include <vector>

namespace dbc {

/// A result read forward, one current row at a time: `fields()` hold the current row's values,
/// `next()` moves on, `eof()` tells that no row is current any more.
class DataSet
{
public:
    DataSet() = default;
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;
    virtual ~DataSet() = default;

    /// True while a result is open (even one without rows).
    bool active() const { return m_active; }
    /// True when no row is current: the result had no rows or `next()` went past the last one.
    bool eof() const { return !m_onRow; }
    /// Moves to the following row; at the end `eof()` becomes true.
    void next();
    /// Number of the current row, from 1; 0 before the first and after the last row.
    int recNo() const { return m_onRow ? m_recNo : 0; }

    /// The number of rows of the open result (see the data set's own documentation for how it
    /// is found).
    virtual int recordCount() = 0;
    /// Ends the result; the fields go with it.
    virtual void close();

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field &field(int index)
    {
        if (index < 0 || index >= fieldCount())
            indexError(index);
        return m_fields[static_cast<size_t>(index)];
    }
    const std::vector<Field> &fields() const { return m_fields; }
    /// The field named `name` (compared without regard to case), or null.
    Field *findField(const QString &name);
    /// The field named `name`; raises an `Exception` "Field 'name' not found" when there is none.
    Field &fieldByName(const QString &name);
    QStringList fieldNames() const;

protected:
    /// Reads the next row into `values` (one per field); false when there is none. `values`
    /// holds an earlier row, whose storage may be reused or swapped for another row's.
    virtual bool fetchRow(QVector<QVariant> &values) = 0;

    /// Opens a result with these columns and reads its first row.
    void openResult(const std::vector<ColumnDef> &columns);

private:
    [[noreturn]] void indexError(int index) const;
    void clearResult();
    void loadRow();

    std::vector<Field> m_fields;
    QVector<QVariant> m_row;
    bool m_active = false;
    bool m_onRow = false;
    int m_recNo = 0;
};

} // namespace dbc
