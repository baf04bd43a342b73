// The definition of one Access table, read from its table definition pages.
#pragma once

#include <accessdb/Column.h>
#include <accessdb/Index.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb {

/// The usage maps a definition keeps for one long-value (Memo, OLE Object) column: the
/// long-value pages that hold the column's values, and those of them with free space.
struct LongValueColumnMaps {
    std::uint16_t columnNumber = 0;
    std::uint32_t usageMapPointer = 0;
    std::uint32_t freeMapPointer = 0;
};

/// Everything the table definition says: columns in column-number order, real and logical
/// indexes, and the pages that locate the rows.
struct TableDef {
    std::string name;
    std::uint32_t firstPage = 0;       ///< first table definition page; the table's id
    bool isSystem = false;
    std::uint32_t rowCount = 0;        ///< row count recorded in the definition
    std::uint32_t nextAutoNumber = 0;
    std::uint16_t varColumnCount = 0;
    std::uint32_t usageMapPointer = 0; ///< row pointer of the map of the table's data pages
    std::uint32_t freeMapPointer = 0;  ///< row pointer of the map of pages with free space
    std::vector<Column> columns;       ///< sorted by Column::number
    std::vector<RealIndex> realIndexes;
    std::vector<Index> indexes;        ///< logical indexes, in definition order
    /// Maps of the long-value columns that have them (definitions written by Jet 3, and some
    /// older ones, list none).
    std::vector<LongValueColumnMaps> longValueMaps;

    /// The column with the name (case-insensitive, as Access compares names); nullptr if none.
    const Column *column(std::string_view columnName) const;
    /// The column with the number; nullptr if none.
    const Column *columnByNumber(std::uint16_t number) const;
    /// The real index of a logical index; nullptr when the definition is inconsistent.
    const RealIndex *realIndexOf(const Index &index) const;
    /// The maps of the long-value column with the number; nullptr if it has none.
    const LongValueColumnMaps *longValueMapsOf(std::uint16_t columnNumber) const;
};

} // namespace accessdb
