// Rows as the tool prints them: CSV with a header line, or JSON with one object per row.
// Shared by `export` (a table cursor) and `sql` (a query's result), so both print identically.
#pragma once

#include "ValueFormat.h"

#include <ostream>
#include <string>
#include <vector>

namespace accessdb::tool {

/// Writes every remaining row of Rows (anything with next() and values()) as CSV, CR LF ended,
/// after a header line of the column names.
template <typename Rows>
void writeCsv(const std::vector<std::string> &names, Rows &rows, std::ostream &out)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        out << (i ? "," : "") << csvField(names[i]);
    out << "\r\n";
    while (rows.next()) {
        const auto &values = rows.values();
        for (std::size_t i = 0; i < values.size(); ++i)
            out << (i ? "," : "") << csvValue(values[i]);
        out << "\r\n";
    }
}

/// Writes every remaining row as a JSON array of objects, keys in column order.
template <typename Rows>
void writeJson(const std::vector<std::string> &names, Rows &rows, std::ostream &out)
{
    std::vector<std::string> keys;
    for (const std::string &name : names)
        keys.push_back(jsonString(name) + ":");
    out << "[";
    bool first = true;
    while (rows.next()) {
        out << (first ? "\n{" : ",\n{");
        first = false;
        const auto &values = rows.values();
        for (std::size_t i = 0; i < values.size(); ++i)
            out << (i ? "," : "") << keys[i] << jsonValue(values[i]);
        out << "}";
    }
    out << (first ? "]\n" : "\n]\n");
}

} // namespace accessdb::tool
