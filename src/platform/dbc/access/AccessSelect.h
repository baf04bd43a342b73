// The table reads the Access provider understands before the engine has SQL.
#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace dbc {

/// A parsed read of one table, in the few forms the program sends to read an Access table:
///
///     SELECT [TOP n] * FROM table [WHERE 1=0] [;]
///     SELECT COUNT(*) | COUNT(1) FROM table | ( one of these ) [[AS] alias] [;]
///
/// The table name may be bare or quoted with [ ], ` ` or " ". Anything else is refused with a
/// message saying that the statement needs the engine's SQL layer, which this build lacks.
struct AccessSelect
{
    QString table;                       ///< the table read (empty when reading `inner`)
    std::unique_ptr<AccessSelect> inner; ///< the statement counted, for a count over a query
    std::optional<qint64> top;           ///< TOP n
    bool count = false;                  ///< COUNT(*): one row with the number of rows read
    bool noRows = false;                 ///< WHERE 1=0: the columns without rows

    /// Parses `sql`; raises an `Exception` for any other statement.
    static std::unique_ptr<AccessSelect> parse(const QString &sql);
};

} // namespace dbc
