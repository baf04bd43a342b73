// Index metadata of an Access table: real indexes (B-trees) and logical indexes (names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace accessdb {

/// One column of a real index.
struct IndexColumn {
    std::uint16_t columnNumber = 0; ///< Column::number of the indexed column
    bool ascending = true;
};

/// A real index: one B-tree in the file. Several logical indexes may share it.
struct RealIndex {
    std::uint32_t number = 0;          ///< position among the table's real indexes
    std::vector<IndexColumn> columns;  ///< at most 10, in key order
    std::uint32_t usageMapPointer = 0; ///< row pointer (row byte, 3-byte page) of its usage map
    std::uint32_t rootPage = 0;        ///< first (root) page of the B-tree
    std::uint32_t distinctKeys = 0;    ///< number of distinct keys, recorded in the table definition
    std::uint8_t flags = 0;            ///< raw flags

    bool isUnique() const { return flags & 0x01; }
    bool ignoresNulls() const { return flags & 0x02; }
    bool isRequired() const { return flags & 0x08; }
};

/// The relationship a foreign-key logical index belongs to.
struct ForeignKeyReference {
    std::uint8_t tableType = 0;        ///< raw: 0 on the referenced (primary) side
    std::uint32_t otherIndexNumber = 0;///< logical index number in the other table
    std::uint32_t otherTablePage = 0;  ///< table definition page of the other table
    bool cascadeUpdates = false;
    bool cascadeDeletes = false;
    bool cascadeNull = false;
    bool isPrimaryTable() const { return tableType == 0; }
};

/// A logical index: the named index users see, pointing at a real index.
struct Index {
    std::string name;
    std::uint32_t number = 0;          ///< logical index number
    std::uint32_t realIndexNumber = 0; ///< the RealIndex holding its entries
    std::uint8_t kind = 0;             ///< raw: 1 primary key, 2 foreign key, 0 plain
    std::optional<ForeignKeyReference> foreignKey;

    bool isPrimaryKey() const { return kind == 1; }
    bool isForeignKey() const { return kind == 2; }
};

} // namespace accessdb
