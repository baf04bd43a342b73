// The pages that hold table definitions, in a file open for writing.
#pragma once

#include "TableDefEncoder.h"
#include "storage/WritablePages.h"

#include <accessdb/Database.h>
#include <accessdb/TableDef.h>

#include <cstdint>
#include <vector>

namespace accessdb {

/// Writes table definitions onto their chains of definition pages: whole definitions for new or
/// redefined tables, and the counters that change with every row in place, so that the rest of
/// a definition written by another program keeps its bytes.
class DefinitionPages {
public:
    DefinitionPages(WritablePages &pages, const DatabaseInfo &info) : pages_(pages), info_(info) {}

    /// Writes a new table's definition from its first page (allocated by the caller, since the
    /// table's other pages name it), allocating continuation pages as needed.
    void create(const TableDef &definition, const TableDefExtras &extras);
    /// Writes the definition over its chain, which gains or gives back continuation pages as
    /// the encoded size needs.
    void rewrite(const TableDef &definition, const TableDefExtras &extras);
    /// Writes the row count, the next AutoNumber and each real index's entry count.
    void writeCounters(const TableDef &definition);
    /// The first page of the definition, taken for changing, when every counter lies on it (all
    /// but tables with hundreds of indexes); else null. Taking it before a one-page change lets
    /// putCounters() follow that change without a call that could fail in between.
    MutablePage counterPage(const TableDef &definition);
    /// Writes the counters on the page counterPage() gave.
    void putCounters(const TableDef &definition, std::vector<std::uint8_t> &page) const;
    /// Gives every page of the chain back to the file.
    void release(std::uint32_t firstPage);

    /// The long-value maps and sort order a stored definition records besides its TableDef.
    /// Throws accessdb::Error when re-encoding the definition would not give back its bytes:
    /// the definition then holds something this writer does not model, and must not be rewritten.
    TableDefExtras extrasOf(const TableDef &definition);
    /// The usage maps the definition records for its long-value columns; throws accessdb::Error
    /// when the list is not where this writer's layout puts it.
    std::vector<LongValueColumnMaps> longValueMaps(const TableDef &definition);
    /// The pages of the definition from its first page on; throws accessdb::Error for a loop.
    std::vector<std::uint32_t> chain(std::uint32_t firstPage);

private:
    TableDefExtras baseExtras() const;
    std::vector<LongValueColumnMaps> longValueMaps(const TableDef &definition, const std::vector<std::uint8_t> &stored);
    std::size_t realIndexCountOffset(const RealIndex &index) const;
    std::vector<std::uint8_t> bytes(const std::vector<std::uint32_t> &chain);
    void put(const std::vector<std::uint32_t> &chain, std::size_t at, std::uint32_t value);

    WritablePages &pages_;
    const DatabaseInfo &info_;
};

} // namespace accessdb
