// The system tables of a new database.
#pragma once

#include "AccessSystemTables.h"
#include "write/DatabaseImageBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accessdb {

/// Table definition pages of the system tables; MSysObjects is always at page 2.
struct SystemTablePages {
    std::uint32_t objects = 0;
    std::uint32_t aces = 0;
    std::uint32_t queries = 0;
    std::uint32_t relationships = 0;
};

/// The owner Access records for the objects its default user (Admin) creates, such as tables.
extern const Binary adminSid;

/// The four system tables with the columns, indexes and rows Access gives a new database: the
/// catalog (containers, the database object, the tables themselves) and the permissions of the
/// default workgroup's users and groups. `created` is the creation time (Date/Time days).
/// `more` are further system tables (definition pages assigned) to list in the catalog and
/// grant permissions on; they follow the four in the result. `containers` are further
/// containers, open to everyone, for objects other than tables.
std::vector<TableContent> systemTables(const SystemTablePages &pages, double created, std::vector<CatalogedTable> more = {},
                                       const std::vector<std::string> &containers = {});

} // namespace accessdb
