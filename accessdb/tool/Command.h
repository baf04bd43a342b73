// The signature shared by the accessdb tool's commands.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace accessdb::tool {

/// Arguments after the command name.
using Arguments = std::vector<std::string>;

/// A command: writes its result to out and its diagnostics to err; returns the exit code
/// (0 success, 1 failure, 2 wrong usage).
using CommandFunction = int (*)(const Arguments &args, std::ostream &out, std::ostream &err);

int runTables(const Arguments &args, std::ostream &out, std::ostream &err);
int runSchema(const Arguments &args, std::ostream &out, std::ostream &err);
int runExport(const Arguments &args, std::ostream &out, std::ostream &err);

} // namespace accessdb::tool
