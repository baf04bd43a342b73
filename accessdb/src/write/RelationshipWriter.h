// The pieces of a new relationship: its catalog row, its MSysRelationships rows and the
// foreign-key index entries of its two tables. Writer::createRelationship puts them in the file.
#pragma once

#include <accessdb/PageFile.h>
#include <accessdb/Relationship.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace accessdb {

/// The two table definitions with their foreign-key index entries added.
struct RelationshipIndexes {
    TableDef primary;
    TableDef foreign;
    /// The foreign table got a real index of its own (its last one), still without pages and
    /// entries: the caller gives it a root page and fills it.
    bool foreignRealIndexAdded = false;
    /// A table related to itself: both definitions are the same, with both entries.
    bool sameTable = false;
};

/// The relationship objects the catalog lists: their container and names, and the next free
/// synthetic object id (catalog objects that are not tables have ids with the top bit set).
struct RelationshipCatalog {
    std::int64_t container = 0;
    std::int64_t nextId = 0;
    std::vector<std::string> names;
};

/// Throws accessdb::Error unless both column lists name existing columns, 1 to 10 pairs, and
/// for an enforced relationship each pair is of one type.
void checkRelationship(const TableDef &primary, const TableDef &foreign, const Relationship &relationship);

/// The MSysRelationships grbit of a relationship.
std::uint32_t relationshipFlags(const Relationship &relationship);

/// The name Access gives a new relationship: the given one, or the primary table's name then the
/// foreign table's; a number is appended while it is among taken (case-insensitive).
std::string uniqueRelationshipName(const Relationship &relationship, const std::vector<std::string> &taken);

/// Adds the foreign-key index entries of an enforced relationship (named already). The primary
/// table needs a unique index over exactly its columns; the foreign table's entry shares an index
/// over exactly its columns or gets a new one. Throws accessdb::Error when the primary table has
/// no such unique index.
RelationshipIndexes planRelationshipIndexes(const TableDef &primary, const TableDef &foreign,
                                            const Relationship &relationship);

/// One MSysRelationships row per column pair, for the table definition given.
std::vector<std::vector<Value>> relationshipRows(const TableDef &msysRelationships, const Relationship &relationship);

/// Reads the relationship objects of MSysObjects; throws accessdb::Error when the catalog has no
/// "Relationships" container.
RelationshipCatalog readRelationshipCatalog(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> msysObjects);

/// The MSysObjects row of a relationship object, dated now (Date/Time days).
std::vector<Value> relationshipObjectRow(const TableDef &msysObjects, const std::string &name, std::int64_t id,
                                         std::int64_t container, double now);

} // namespace accessdb
