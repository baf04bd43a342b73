// accessdb export FILE TABLE [--format csv|json]: a table's rows, streamed.
#include "Command.h"
#include "ValueFormat.h"

#include <accessdb/Database.h>

namespace accessdb::tool {

namespace {

void writeCsv(Cursor &rows, std::ostream &out)
{
    const auto &columns = rows.table().columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        out << (i ? "," : "") << csvField(columns[i].name);
    out << "\r\n";
    while (rows.next()) {
        const auto &values = rows.values();
        for (std::size_t i = 0; i < values.size(); ++i)
            out << (i ? "," : "") << csvValue(values[i]);
        out << "\r\n";
    }
}

void writeJson(Cursor &rows, std::ostream &out)
{
    const auto &columns = rows.table().columns;
    std::vector<std::string> keys;
    for (const Column &column : columns)
        keys.push_back(jsonString(column.name) + ":");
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

} // namespace

int runExport(const Arguments &args, std::ostream &out, std::ostream &err)
{
    std::string format = "csv";
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format" && i + 1 < args.size())
            format = args[++i];
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2 || (format != "csv" && format != "json")) {
        err << "usage: accessdb export FILE TABLE [--format csv|json]\n";
        return 2;
    }
    const auto db = Database::open(positional[0]);
    Cursor rows = db->cursor(positional[1]);
    if (format == "json")
        writeJson(rows, out);
    else
        writeCsv(rows, out);
    out.flush();
    return out ? 0 : 1;
}

} // namespace accessdb::tool
