// Building the pages of a complete database from table definitions and rows.
#pragma once

#include "storage/PageImage.h"

#include <accessdb/Database.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <vector>

namespace accessdb {

/// A table to be written: its definition (firstPage from reserveTablePage) and its rows, each
/// in the order of TableDef::columns.
struct TableContent {
    TableDef definition;
    std::vector<std::vector<Value>> rows;
};

/// Lays out a whole database: data pages for every table's rows, index B-trees built from the
/// rows' keys, usage maps, table definitions and the file's free-page map. The header page is
/// left to the caller. A bad value or a duplicate key makes finish throw; the image is then
/// discarded, so nothing partial is ever written.
class DatabaseImageBuilder {
public:
    /// Starts an image with the header page and the free-page map page.
    explicit DatabaseImageBuilder(const DatabaseInfo &info);

    /// Reserves the first definition page of a table; its number is the table's id.
    std::uint32_t reserveTablePage();

    /// Writes the tables (in any order) and returns the finished image.
    PageImage finish(std::vector<TableContent> tables);

private:
    struct MapSlot;
    class Placement;

    DatabaseInfo info_;
    PageImage image_;
};

} // namespace accessdb
