// accessdb check FILE: verifies the file's consistency; one line per fault, exit 1 when any.
#include "CheckCommand.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>

namespace accessdb::tool {

namespace {

// For example, table "T", index "I" and message m print as `table "T", index "I": m`; with no
// table, only the message is printed.
void printProblem(const CheckProblem &problem, std::ostream &out)
{
    if (!problem.table.empty())
        out << "table \"" << problem.table << "\"";
    if (!problem.index.empty())
        out << ", index \"" << problem.index << "\"";
    if (!problem.table.empty())
        out << ": ";
    out << problem.message << '\n';
}

} // namespace

int runCheck(const Arguments &args, std::ostream &out, std::ostream &err)
{
    // A wrong argument count exits with 2 before the file is opened.
    if (args.size() != 1) {
        err << "usage: accessdb check FILE\n";
        return 2;
    }
    const auto database = Database::open(args[0]);
    const CheckReport report = Checker(*database).run();
    for (const CheckProblem &problem : report.problems)
        printProblem(problem, out);
    // Notes are printed after all problems, each with a "note: " prefix.
    for (const CheckProblem &note : report.notes) {
        out << "note: ";
        printProblem(note, out);
    }
    const std::string counts = std::to_string(report.tables) + " tables, " + std::to_string(report.rows) +
                               " rows, " + std::to_string(report.indexes) + " indexes, " +
                               std::to_string(report.indexEntries) + " index entries";
    // Exits with 1 when the report is not ok; the fault count is singular for one and plural for
    // any other number, both followed by the totals.
    if (!report.ok()) {
        out << args[0] << ": " << report.problems.size()
            << (report.problems.size() == 1 ? " fault" : " faults") << " found (" << counts << ")\n";
        return 1;
    }
    out << args[0] << ": ok (" << counts << ")\n";
    return 0;
}

} // namespace accessdb::tool
