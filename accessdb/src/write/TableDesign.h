// Turning the designs callers give (TableSpec, IndexSpec, ColumnSpec) into table definitions.
#pragma once

#include <accessdb/TableDef.h>
#include <accessdb/Writer.h>

namespace accessdb {

/// The definition of a new table (firstPage not yet set). Throws accessdb::Error for a name
/// Access does not allow (empty, longer than 64 characters, leading space, . ! ` [ ] or control
/// characters, a table name starting with MSys), a duplicate column or index, a second primary
/// key, an index over a missing, Memo or OLE Object column, or a column type's limits.
TableDef designTable(const TableSpec &design);

/// The definition with one more index (a real index of its own, numbered after the others).
TableDef withIndex(const TableDef &definition, const IndexSpec &index);

/// The definition with one more column, numbered after the others.
TableDef withColumn(const TableDef &definition, const ColumnSpec &column);

} // namespace accessdb
