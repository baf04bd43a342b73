// Encoding a table definition into the bytes of its definition pages.
#pragma once

#include <accessdb/Format.h>
#include <accessdb/TableDef.h>

#include <cstdint>
#include <vector>

namespace accessdb {

/// Flags Access sets on every column and every real index; encodeTableDef adds them, so a
/// definition read back from a file has them on top of those its TableDef had.
constexpr std::uint8_t alwaysSetColumnFlag = 0x10;
constexpr std::uint8_t alwaysSetIndexFlag = 0x80;

/// Everything a definition records besides the TableDef itself.
struct TableDefExtras {
    std::uint16_t sortOrder = 0x0409;   ///< collation of text columns ("General")
    std::uint8_t sortOrderVersion = 0;
    std::vector<LongValueColumnMaps> longValueMaps;
};

/// The definition's bytes as one stream, starting with the first page's header (page type,
/// free space and next-page fields are left for splitDefinition to fill). Columns are written in
/// column-number order, indexes in TableDef order.
std::vector<std::uint8_t> encodeTableDef(const Format &format, const TableDef &table, const TableDefExtras &extras);

/// Cuts an encoded definition into pages: the first page takes the first bytes, every further
/// page repeats an 8-byte header before its share. The page numbers come from `allocate`, called
/// once for each continuation page needed. Returns the pages' bytes, first page first; element i
/// goes to pageNumbers[i].
template <typename Allocate>
std::vector<std::vector<std::uint8_t>> splitDefinition(const Format &format, const std::vector<std::uint8_t> &bytes,
                                                       std::uint32_t firstPage, Allocate allocate,
                                                       std::vector<std::uint32_t> &pageNumbers);

} // namespace accessdb

#include "TableDefEncoder.inl"
