// accessdb export FILE TABLE [--format csv|json]: a table's rows, streamed.
#include "Command.h"
#include "RowWriter.h"

#include <accessdb/Database.h>

namespace accessdb::tool {

int runExport(const Arguments &args, std::ostream &out, std::ostream &err)
{
    std::string format = "csv";
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--format" as the last argument has no value and is kept as a positional, which makes
        // the count wrong and leads to the usage message.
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
    std::vector<std::string> names;
    // Header names come from the table definition in column order, matching the order of each
    // row's values.
    for (const Column &column : rows.table().columns)
        names.push_back(column.name);
    if (format == "json")
        writeJson(names, rows, out);
    else
        writeCsv(names, rows, out);
    out.flush();
    // The flush lets a failed write show up in the stream's state, which turns the exit code into
    // 1.
    return out ? 0 : 1;
}

} // namespace accessdb::tool
