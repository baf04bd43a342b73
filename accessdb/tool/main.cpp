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

void printUsage(std::ostream &out)
{
    out << "usage:\n";
    for (const CommandEntry &command : commands)
        out << "  accessdb " << command.usage << '\n';
    out << "  accessdb --help | --version\n";
}

// Asked-for help goes to standard output with success, so it can be paged or piped; the same
// text after a wrong call goes to standard error with the usage-error code.
void printHelp(std::ostream &out)
{
    out << "accessdb: read, write and check Microsoft Access database files (.mdb, .accdb).\n\n";
    printUsage(out);
    out << "\nExit status: 0 success, 1 failure (or faults found by check), 2 wrong usage.\n"
           "See accessdb(1) for every command and option.\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        printHelp(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << "accessdb " << ACCESSDB_VERSION << '\n';
        return 0;
    }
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
