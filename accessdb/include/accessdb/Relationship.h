// Relationships between tables, as Access's Relationships window shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace accessdb {

class Database;

/// One relationship: the columns of the foreign (many) table that refer to the columns of the
/// primary (one) table, pair by pair.
///
/// Access records a relationship in three places: one MSysRelationships row per column pair
/// (szRelationship, grbit, ccolumn, icolumn, szObject = foreign table, szColumn,
/// szReferencedObject = primary table, szReferencedColumn), a catalog object of type
/// Relationship (MSysObjects, under the "Relationships" container), and, when referential
/// integrity is enforced, a foreign-key index entry in each table's definition: on the primary
/// table over the unique index of its columns, on the foreign table over an index of its columns
/// (named after the relationship, made when the table has none).
struct Relationship {
    std::string name;                        ///< empty when creating: primary + foreign table name
    std::string primaryTable;
    std::vector<std::string> primaryColumns;
    std::string foreignTable;
    std::vector<std::string> foreignColumns; ///< same count as primaryColumns
    bool enforced = true;                    ///< referential integrity
    bool cascadeUpdates = false;
    bool cascadeDeletes = false;
};

/// MSysRelationships' grbit bits.
enum RelationshipFlag : std::uint32_t {
    relationshipOneToOne = 0x00000001,
    relationshipNotEnforced = 0x00000002,
    relationshipCascadeUpdates = 0x00000100,
    relationshipCascadeDeletes = 0x00001000,
};

/// The relationships MSysRelationships lists, columns in their order; none when the file has no
/// such table. Throws accessdb::Error when its rows cannot be read.
std::vector<Relationship> readRelationships(const Database &database);

} // namespace accessdb
