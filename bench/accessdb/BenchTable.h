// The table the insert benchmarks fill: Long, Text(50), Double, Date/Time, Yes/No.
#pragma once

#include <accessdb/Writer.h>

// The column order matches the benchmark's insert rows, which pass their values by position: Long,
// text, double, DateTime, bool. With primaryKey set, an index named PrimaryKey on Id is added.
inline accessdb::TableSpec benchTable(bool primaryKey)
{
    accessdb::TableSpec table;
    table.name = "Bench";
    table.columns = {{"Id", accessdb::ColumnType::Long},
                     {"Label", accessdb::ColumnType::Text, 50},
                     {"Amount", accessdb::ColumnType::Double},
                     {"Stamp", accessdb::ColumnType::DateTime},
                     {"Flag", accessdb::ColumnType::Boolean}};
    if (primaryKey)
        table.indexes.push_back({"PrimaryKey", {"Id"}, {}, true, true});
    return table;
}
