// A small result held in memory.
#pragma once

#include "ColumnDef.h"

#include <QVariant>
#include <QVector>

#include <vector>

namespace dbc {

/// Columns and rows of a result that is built in memory (metadata answers). Each row holds one
/// value per column, in column order; a null QVariant is NULL.
struct RowSet
{
    std::vector<ColumnDef> columns;
    std::vector<QVector<QVariant>> rows;

    /// Index of the column named `name` (compared without regard to case), or -1.
    int columnIndex(const QString &name) const
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    /// Appends a row of nulls and returns it.
    QVector<QVariant> &addRow()
    {
        rows.emplace_back(static_cast<int>(columns.size()));
        return rows.back();
    }

    /// Sets the value of column `name` in `row`; a name that is not a column is a programming
    /// error and is ignored in release builds.
    void set(QVector<QVariant> &row, const QString &name, const QVariant &value) const
    {
        const int index = columnIndex(name);
        Q_ASSERT(index >= 0);
        if (index >= 0)
            row[index] = value;
    }
};

} // namespace dbc
