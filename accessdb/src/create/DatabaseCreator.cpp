#include <accessdb/DatabaseCreator.h>

#include "HeaderPageEncoder.h"
#include "SystemTables.h"
#include "write/DatabaseImageBuilder.h"

#include <accessdb/Database.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

namespace accessdb {

namespace {
constexpr std::uint16_t windowsLatin1 = 1252;
constexpr std::uint16_t generalSortOrder = 0x0409;
constexpr double unixEpochInAccessDays = 25569.0; // 1970-01-01 counted from 1899-12-30
constexpr std::uint8_t jet4VersionByte = 0x01;
constexpr std::uint8_t ace12VersionByte = 0x02;

// Access records local time.
double nowInAccessDays()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    utc.tm_isdst = local.tm_isdst;
    const double offset = std::difftime(std::mktime(&local), std::mktime(&utc));
    return (static_cast<double>(now) + offset) / 86400.0 + unixEpochInAccessDays;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

FileVersion versionForExtension(const std::filesystem::path &path)
{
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
    const FileVersion version = options.version.value_or(versionForExtension(path));
    if (version != FileVersion::Jet4 && version != FileVersion::Ace12)
        throw Error(path.string() + ": new databases can be created as Jet 4 (.mdb) or ACE 12 (.accdb) only");
    if (version != FileVersion::Jet4 && !options.password.empty())
        throw Error(path.string() + ": a database password needs the .mdb (Jet 4) format; .accdb files protect "
                                    "passwords with Office encryption, which is not supported");
    if (!options.overwrite && std::filesystem::exists(path))
        throw Error(path.string() + ": the file already exists");

    DatabaseInfo info;
    info.format = Format::forVersionByte(version == FileVersion::Jet4 ? jet4VersionByte : ace12VersionByte);
    info.codePage = windowsLatin1;
    info.sortOrder = generalSortOrder;
    info.sortOrderVersion = 0;
    info.password = options.password;
    info.creationDate = nowInAccessDays();

    DatabaseImageBuilder builder(info);
    SystemTablePages pages;
    pages.objects = builder.reserveTablePage();
    pages.aces = builder.reserveTablePage();
    pages.queries = builder.reserveTablePage();
    pages.relationships = builder.reserveTablePage();
    PageImage image = builder.finish(systemTables(pages, *info.creationDate));
    try {
        encodeHeaderPage(info, image.page(0));
    } catch (const Error &error) {
        throw Error(path.string() + ": " + error.what());
    }
    image.save(path);
}

} // namespace accessdb
