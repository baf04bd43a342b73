// Assembling the pages of a database made by this engine.
#pragma once

#include "storage/PageImage.h"
#include "write/DatabaseImageBuilder.h"

#include <accessdb/Database.h>

#include <vector>

namespace accessdb {

/// The current local time as a Date/Time value (days since 1899-12-30).
double nowInAccessDays();

/// What a new database's header records, for the version and password given.
DatabaseInfo newDatabaseInfo(FileVersion version, const std::string &password, double created);

/// The complete pages of a new, empty database: header and system tables. Tables are added to it
/// afterwards by the Writer, in place.
PageImage buildDatabase(const DatabaseInfo &info);

} // namespace accessdb
