// The accessdb tool's check command: verifies usage maps and that every index agrees with its
// table. Usage: accessdb check FILE
#pragma once

#include "Command.h"

namespace accessdb::tool {

int runCheck(const Arguments &args, std::ostream &out, std::ostream &err);

} // namespace accessdb::tool
