// Finding a table's rows by the key of one of its indexes, or its leading columns, without reading
// the table.
#pragma once

#include <accessdb/Database.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace accessdb {
class RowDecoder;
}

namespace accessdb::sql {

/// Descends the index's B-tree to the entries whose key bytes start with the prefix (a whole key,
/// or the bytes of its leading columns) and returns their rows in index order. Reads only the
/// pages on the path and the leaves holding the matches. Throws accessdb::Error when a page met
/// is not a sound index page of the table.
std::vector<RowId> findIndexedRows(PageFile &pages, const TableDef &table, const RealIndex &index,
                                   const std::vector<std::uint8_t> &prefix);

/// Reads single rows of a table by their location, following overflow pointers as a cursor does.
class RowFetcher {
public:
    RowFetcher(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> table);
    ~RowFetcher();
    /// Decodes the row at the location into values; false when the slot holds no live row.
    bool fetch(RowId where, std::vector<Value> &values) const;

private:
    std::shared_ptr<PageFile> pages_;
    std::shared_ptr<const TableDef> table_;
    std::unique_ptr<RowDecoder> decoder_;
};

} // namespace accessdb::sql
