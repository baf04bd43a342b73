// accessdb tables FILE: the user tables, one a line.
#include "Command.h"

#include <accessdb/Database.h>

namespace accessdb::tool {

int runTables(const Arguments &args, std::ostream &out, std::ostream &err)
{
    if (args.size() != 1) {
        err << "usage: accessdb tables FILE\n";
        return 2;
    }
    const auto db = Database::open(args[0]);
    for (const std::string &name : db->tableNames())
        out << name << '\n';
    return 0;
}

} // namespace accessdb::tool
