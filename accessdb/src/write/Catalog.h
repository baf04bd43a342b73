// The catalog of a file open for writing: which tables MSysObjects lists, and where.
#pragma once

#include <accessdb/PageFile.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

/// The local tables listed in MSysObjects, read once when the file is opened (the catalog is
/// small) and kept up to date by the writer as it adds and removes tables.
class Catalog {
public:
    struct Table {
        std::string name;
        std::uint32_t page = 0; ///< first definition page, the table's id
        RowId row;              ///< its row in MSysObjects
        bool system = false;
    };

    /// Reads the catalog; throws accessdb::Error when MSysObjects lacks a column the writer needs.
    explicit Catalog(std::shared_ptr<PageFile> pages);

    const std::vector<Table> &tables() const { return tables_; }
    /// The local table (user or system) with the name, case-insensitive; nullptr if none.
    const Table *find(std::string_view name) const;

    /// The MSysObjects row of a new user table, dated `now`, as Access lists its tables.
    std::vector<Value> newTableRow(const std::string &name, std::uint32_t page, double now) const;
    void added(Table table) { tables_.push_back(std::move(table)); }
    void removed(std::string_view name);

private:
    std::size_t position(const char *column) const;

    std::shared_ptr<TableDef> definition_;
    std::vector<Table> tables_;
    std::int64_t tablesContainer_ = 0;
};

} // namespace accessdb
