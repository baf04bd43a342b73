/*
 * Creates a new, empty database file at a path. The format comes from the options or the file
 * extension, the request is checked, and the pages are built in memory and then saved in one step.
 */
#include <accessdb/DatabaseCreator.h>

#include "NewDatabase.h"

#include <accessdb/Database.h>

#include <algorithm>
#include <cctype>

namespace accessdb {

namespace {
// Each byte goes through unsigned char, so bytes above 127 reach tolower as non-negative values.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

FileVersion versionForExtension(const std::filesystem::path &path)
{
    // Compared in lower case, so .MDB and .Accdb are accepted too.
    const std::string extension = lower(path.extension().string());
    if (extension == ".mdb")
        return FileVersion::Jet4;
    if (extension == ".accdb")
        return FileVersion::Ace12;
    throw Error(path.string() + ": cannot tell the database format from the extension \"" + path.extension().string() +
                "\" (use .mdb or .accdb)");
}

void createDatabase(const std::filesystem::path &path, const CreateOptions &options)
{
    const FileVersion version = options.version ? *options.version : versionForExtension(path);
    if (version != FileVersion::Jet4 && version != FileVersion::Ace12)
        throw Error(path.string() + ": new databases can be created as Jet 4 (.mdb) or ACE 12 (.accdb) only");
    // A password is refused for every format except Jet 4.
    if (version != FileVersion::Jet4 && !options.password.empty())
        throw Error(path.string() + ": a database password needs the .mdb (Jet 4) format; .accdb files protect "
                                    "passwords with Office encryption, which is not supported");
    if (!options.overwrite && std::filesystem::exists(path))
        throw Error(path.string() + ": the file already exists");

    // Build errors are thrown again with the path in front. The file is written only by save,
    // after the whole image exists, so a failed build leaves the disk untouched.
    PageImage image = [&] {
        try {
            return buildDatabase(newDatabaseInfo(version, options.password, nowInAccessDays()));
        } catch (const Error &error) {
            throw Error(path.string() + ": " + error.what());
        }
    }();
    image.save(path);
}

} // namespace accessdb
