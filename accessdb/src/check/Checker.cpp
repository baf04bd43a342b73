#include <accessdb/Checker.h>

#include "PageCensus.h"
#include "TableChecker.h"

#include <optional>

namespace accessdb {

CheckReport Checker::run() const
{
    CheckReport report;
    std::optional<check::PageCensus> census;
    try {
        census.emplace(database_.pages());
    } catch (const Error &error) {
        report.problems.push_back(
            {{}, {}, std::string("the map of free pages cannot be read: ") + error.what()});
        return report;
    }
    for (const CatalogEntry &entry : database_.catalog()) {
        if (entry.type != static_cast<std::uint16_t>(ObjectType::Table))
            continue;
        check::TableChecker(database_, *census, entry).run(report);
    }
    return report;
}

} // namespace accessdb
