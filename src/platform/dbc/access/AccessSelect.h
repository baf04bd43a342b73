// Whole-table reads, recognised so that their columns can carry the table's types.
#pragma once

#include <QString>

#include <optional>

namespace dbc {

/// A read of every column of one table, the form the program sends to read or describe an
/// Access table:
///
///     SELECT [TOP n] * FROM table [WHERE 1=0] [;]
///
/// The table name may be bare or quoted with [ ], ` ` or " ". Such a read is served from the
/// table definition, so its fields have the table's types even when no row is read.
struct AccessSelect
{
    QString table;
    std::optional<qint64> top; ///< TOP n
    bool noRows = false;       ///< WHERE 1=0: the columns without rows

    /// The read `sql` describes; none for any other statement.
    static std::optional<AccessSelect> parse(const QString &sql);

    /// The most rows the read returns; negative for all of them.
    qint64 limit() const { return noRows ? 0 : top.value_or(-1); }
};

} // namespace dbc
