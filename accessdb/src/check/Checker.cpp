/*
 * Runs the file-wide checks and then each table's. The file size is compared with the format's
 * limit, then the free-page census is built and shared by every table check. If the census cannot
 * be built, the report ends there, because the table checks need it. Catalog entries that are not
 * tables are skipped.
 */
#include <accessdb/Checker.h>

#include "PageCensus.h"
#include "TableChecker.h"
#include "storage/FileSizeLimit.h"

#include <optional>

namespace accessdb {

CheckReport Checker::run() const
{
    CheckReport report;
    const Format &format = database_.pages()->format();
    const std::uint64_t size = std::uint64_t(database_.pages()->pageCount()) * format.pageSize;
    if (size > maxFileSize(format))
        report.problems.push_back({{}, {}, "the file holds " + std::to_string(size) + " bytes, beyond the " +
                                               fileSizeLimitText(format) + " that Access and other readers accept"});
    std::optional<check::PageCensus> census;
    try {
        census.emplace(database_.pages());
    } catch (const Error &error) {
        report.problems.push_back(
            {{}, {}, std::string("the map of free pages cannot be read: ") + error.what()});
        return report;
    }
    // Page 0 is the header and page 1 holds the free-page map itself, so the map listing either
    // one is a fault.
    for (std::uint32_t page : {0u, 1u})
        if (census->isFree(page))
            report.problems.push_back({{}, {}, "the map of free pages lists page " + std::to_string(page) + (page == 0 ? ", the header" : ", its own page") +
                                                   ", which is in use"});
    for (const CatalogEntry &entry : database_.catalog()) {
        if (entry.type != static_cast<std::uint16_t>(ObjectType::Table))
            continue;
        check::TableChecker(database_, *census, entry).run(report);
    }
    return report;
}

} // namespace accessdb
