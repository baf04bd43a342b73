// accessdb: inspect Access database files from the command line.
#include "Command.h"
#include "SqlCommand.h"
#include "CreateCommand.h"
#ifdef ACCESSDB_TOOL_HAS_CHECK
#include "CheckCommand.h"
#endif

#include <accessdb/Error.h>

#include <iostream>
#include <string_view>

namespace {

struct CommandEntry {
    std::string_view name;
    std::string_view usage;
    accessdb::tool::CommandFunction run;
};

// One line per command; each command lives in its own file.
constexpr CommandEntry commands[] = {
    {"tables", "tables FILE", accessdb::tool::runTables},
    {"schema", "schema FILE [TABLE]", accessdb::tool::runSchema},
    {"export", "export FILE TABLE [--format csv|json]", accessdb::tool::runExport},
    {"sql", "sql FILE [--format csv|json] (\"statement\" ... | -f script.sql)", accessdb::tool::runSql},
    {"create", "create FILE [--format mdb|accdb] [--password PASSWORD] [--overwrite]", accessdb::tool::runCreate},
#ifdef ACCESSDB_TOOL_HAS_CHECK
    {"check", "check FILE", accessdb::tool::runCheck},
#endif
};

void printUsage(std::ostream &err)
{
    err << "usage:\n";
    for (const CommandEntry &command : commands)
        err << "  accessdb " << command.usage << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    for (const CommandEntry &command : commands) {
        if (command.name != name)
            continue;
        const accessdb::tool::Arguments args(argv + 2, argv + argc);
        try {
            return command.run(args, std::cout, std::cerr);
        } catch (const accessdb::Error &error) {
            std::cerr << "accessdb: " << error.what() << '\n';
            return 1;
        }
    }
    std::cerr << "accessdb: unknown command \"" << name << "\"\n";
    printUsage(std::cerr);
    return 2;
}
