// Rows produced by an SQL query or a metadata request.
#pragma once

#include <accessdb/Value.h>

#include <string>
#include <vector>

namespace accessdb {

/// A forward-only result: column names, then one row at a time. Rows are computed as they are
/// read where the query allows it (no ORDER BY, DISTINCT or GROUP BY), so memory does not grow
/// with the table. Errors met while reading (a corrupt page, a type mismatch) throw
/// accessdb::Error from next().
class ResultSet {
public:
    virtual ~ResultSet() = default;
    /// The result's column names, in select-list order.
    virtual const std::vector<std::string> &columnNames() const = 0;
    /// Moves to the next row; false when there is none.
    virtual bool next() = 0;
    /// The current row, one value per column.
    virtual const std::vector<Value> &values() const = 0;
};

} // namespace accessdb
