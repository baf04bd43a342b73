// Checking one table: its rows, its usage maps and its indexes.
#pragma once

#include "PageCensus.h"

#include <accessdb/Checker.h>
#include <accessdb/Database.h>

#include <set>
#include <string>

namespace accessdb::check {

class TableChecker {
public:
    TableChecker(const Database &database, const PageCensus &census, const CatalogEntry &entry);

    // Appends every fault of the table to `report`.
    void run(CheckReport &report) const;

private:
    void problem(CheckReport &report, const std::string &message) const;
    std::set<std::uint32_t> mapPages(const char *what, std::uint32_t pointer, CheckReport &report) const;
    void checkDefinitionPages(CheckReport &report) const;
    void checkUsageMaps(const TableDef &table, CheckReport &report) const;

    const Database &database_;
    const PageCensus &census_;
    const CatalogEntry &entry_;
};

} // namespace accessdb::check
