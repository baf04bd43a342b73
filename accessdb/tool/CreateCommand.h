// The accessdb tool's create command: makes a new, empty database.
// Usage: accessdb create FILE [--format mdb|accdb] [--password PASSWORD] [--overwrite]
#pragma once

#include "Command.h"

namespace accessdb::tool {

int runCreate(const Arguments &args, std::ostream &out, std::ostream &err);

} // namespace accessdb::tool
