/*
 * Reads the create command's arguments into CreateOptions and a file name, then makes the database
 * and reports the name it was given.
 */
#include "CreateCommand.h"

#include <accessdb/DatabaseCreator.h>

namespace accessdb::tool {

namespace {
int usage(std::ostream &err, const std::string &problem)
{
    // Every usage error exits with 2 and repeats the full usage line.
    err << "accessdb create: " << problem << "\nusage: accessdb create FILE [--format mdb|accdb] [--password PASSWORD] [--overwrite]\n";
    return 2;
}
} // namespace

int runCreate(const Arguments &args, std::ostream &out, std::ostream &err)
{
    std::string file;
    CreateOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Both options take the next argument as their value; when no argument follows, that is a
        // usage error.
        if (arg == "--format" || arg == "--password") {
            if (i + 1 >= args.size())
                return usage(err, arg + " needs a value");
            const std::string &value = args[++i];
            if (arg == "--password") {
                options.password = value;
            } else if (value == "mdb") {
                // Without --format the version stays unset, and the version is chosen elsewhere.
                options.version = FileVersion::Jet4;
            } else if (value == "accdb") {
                options.version = FileVersion::Ace12;
            } else {
                return usage(err, "unknown format \"" + value + "\"");
            }
        } else if (arg == "--overwrite") {
            options.overwrite = true;
        } else if (file.empty() && !arg.starts_with("--")) {
            file = arg;
        } else {
            return usage(err, "unexpected argument \"" + arg + "\"");
        }
    }
    if (file.empty())
        return usage(err, "no file given");
    createDatabase(file, options);
    out << "created " << file << '\n';
    return 0;
}

} // namespace accessdb::tool
