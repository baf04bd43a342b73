// Reading a table definition from its chain of definition pages.
#pragma once

#include <accessdb/PageFile.h>
#include <accessdb/TableDef.h>

#include <memory>
#include <string>

namespace accessdb {

/// Reads the table definition starting at firstPage. Throws accessdb::Error naming the file and
/// the table when a page is not a definition page, the chain loops, or a count or name runs
/// past the definition's bytes.
std::shared_ptr<TableDef> readTableDef(PageFile &pages, std::uint32_t firstPage, std::string name);

} // namespace accessdb
