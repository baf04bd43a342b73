#include "SqlCommand.h"

#include "RowWriter.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/SqlScript.h>
#include <accessdb/Writer.h>

#include <algorithm>

#include <fstream>
#include <sstream>

namespace accessdb::tool {

namespace {

constexpr const char *usage = "usage: accessdb sql FILE [--format csv|json] (\"statement\" ... | -f script.sql)\n";

bool readFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

int runSql(const Arguments &args, std::ostream &out, std::ostream &err)
{
    std::string format = "csv";
    std::string scriptFile;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format" && i + 1 < args.size())
            format = args[++i];
        else if (args[i] == "-f" && i + 1 < args.size())
            scriptFile = args[++i];
        else
            positional.push_back(args[i]);
    }
    const bool haveStatements = positional.size() > 1;
    if (positional.empty() || haveStatements == !scriptFile.empty() || (format != "csv" && format != "json")) {
        err << usage;
        return 2;
    }
    std::string script;
    if (!scriptFile.empty() && !readFile(scriptFile, script)) {
        err << "accessdb: cannot read " << scriptFile << '\n';
        return 1;
    }
    // Each statement argument ends with a ";" of its own, so a missing one joins nothing.
    for (std::size_t i = 1; i < positional.size(); ++i)
        script += positional[i] + "\n;\n";

    // A writer is opened only for scripts that change something, so queries still run on files
    // that cannot be written. Each changing statement is committed when it succeeds: a failure
    // then rolls back exactly what the failing statement did, and the ones before it stay.
    const std::vector<std::string> statements = splitSqlScript(script);
    const bool changes = std::any_of(statements.begin(), statements.end(),
                                     [](const std::string &statement) { return changesDatabase(statement); });
    const auto writer = changes ? Writer::open(positional[0]) : nullptr;
    const auto database = changes ? nullptr : Database::open(positional[0]);
    const auto printRows = [&](std::size_t, ResultSet &rows) {
        if (format == "json")
            writeJson(rows.columnNames(), rows, out);
        else
            writeCsv(rows.columnNames(), rows, out);
    };
    const auto outcome = runSqlScript({database.get(), writer.get()}, script, printRows,
                                      [&](std::size_t) { writer->commit(); });
    if (outcome.failed && writer)
        writer->rollback();
    out.flush();
    if (outcome.failed) {
        err << "accessdb: statement " << outcome.failedStatement + 1 << ": " << outcome.error << '\n';
        return 1;
    }
    return out ? 0 : 1;
}

} // namespace accessdb::tool
