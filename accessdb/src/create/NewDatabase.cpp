/*
 * Assembles a new database in memory. newDatabaseInfo fixes the facts the header records.
 * buildDatabase reserves the definition pages of the catalog tables, adds the extra tables for
 * formats other than Jet 4, fills all system tables, lets the builder lay out the pages, and
 * finally writes the header into page 0.
 */
#include "NewDatabase.h"

#include "HeaderPageEncoder.h"
#include "SystemTables.h"

#include <ctime>

namespace accessdb {

namespace {
constexpr std::uint16_t windowsLatin1 = 1252;
constexpr std::uint16_t generalSortOrder = 0x0409;
constexpr std::uint8_t jet4VersionByte = 0x01;
constexpr std::uint8_t ace12VersionByte = 0x02;
constexpr double unixEpochInAccessDays = 25569.0; // 1970-01-01 counted from 1899-12-30
} // namespace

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
    // mktime reads both structs as local time. Giving the UTC copy the local daylight flag keeps
    // that flag from skewing the difference, which leaves the local offset from UTC in seconds.
    utc.tm_isdst = local.tm_isdst;
    const double offset = std::difftime(std::mktime(&local), std::mktime(&utc));
    // Seconds become days counted from 1899-12-30. For example, one day after the Unix epoch gives
    // 1 + 25569 = 25570.
    return (static_cast<double>(now) + offset) / 86400.0 + unixEpochInAccessDays;
}


DatabaseInfo newDatabaseInfo(FileVersion version, const std::string &password, double created)
{
    // The same check createDatabase makes, repeated for callers that reach this function directly.
    if (version != FileVersion::Jet4 && version != FileVersion::Ace12)
        throw Error("new databases can be created as Jet 4 (.mdb) or ACE 12 (.accdb) only");
    DatabaseInfo info;
    info.format = Format::forVersionByte(version == FileVersion::Jet4 ? jet4VersionByte : ace12VersionByte);
    info.codePage = windowsLatin1;
    info.sortOrder = generalSortOrder;
    info.sortOrderVersion = 0; // the "General" order of Access 2000-2007
    info.password = password;
    info.creationDate = created;
    return info;
}

PageImage buildDatabase(const DatabaseInfo &info)
{
    DatabaseImageBuilder builder(info);
    SystemTablePages pages;
    // The four catalog tables take the first reserved pages, in this order; each page number
    // becomes the Id of its table's catalog row.
    pages.objects = builder.reserveTablePage();
    pages.aces = builder.reserveTablePage();
    pages.queries = builder.reserveTablePage();
    pages.relationships = builder.reserveTablePage();
    std::vector<CatalogedTable> accessTables;
    std::vector<std::string> containers;
    if (info.format->version != FileVersion::Jet4) {
        accessTables = accessSystemTables();
        containers = accessContainers();
    }
    // Each extra table's page is reserved before systemTables runs, because that page is both its
    // catalog Id and the object id of its access rows.
    for (CatalogedTable &table : accessTables)
        table.content.definition.firstPage = builder.reserveTablePage();
    std::vector<TableContent> tables = systemTables(pages, info.creationDate.value_or(0.0), std::move(accessTables), containers);
    // This must follow page assignment, because the navigation list records each table's first
    // page.
    listNavigationPaneObjects(tables);
    PageImage image = builder.finish(std::move(tables));
    // The header is written last, onto page 0 of the finished image.
    encodeHeaderPage(info, image.page(0));
    return image;
}

} // namespace accessdb
