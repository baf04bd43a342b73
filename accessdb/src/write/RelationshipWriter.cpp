/*
 * Builds the pieces of a relationship between two tables and reads existing relationships back.
 * checkRelationship validates the column pairs. planRelationshipIndexes adds a foreign-key index
 * entry to copies of both table definitions, reusing or adding a real index on the foreign side.
 * relationshipRows and relationshipObjectRow build the MSysRelationships and MSysObjects rows, and
 * readRelationshipCatalog finds the Relationships container, the existing relationship names and
 * the next synthetic id. System-table columns are located by name through position, so each
 * builder throws when the given definition lacks a column. readRelationships reverses
 * relationshipRows, grouping rows by relationship name and ordering each group's pairs by icolumn.
 */
#include "RelationshipWriter.h"

#include "NameCompare.h"
#include "create/SystemTables.h"

#include <accessdb/Cursor.h>
#include <accessdb/Database.h>
#include <accessdb/Error.h>

#include <algorithm>

namespace accessdb {

namespace {

constexpr std::int64_t rootContainer = 0x0F000000;
constexpr std::int64_t relationshipType = static_cast<std::int64_t>(ObjectType::Relationship);
// Catalog objects that are not tables (relationships among them) get ids from this range up.
constexpr std::uint32_t firstSyntheticId = 0x80000001u;
constexpr std::uint8_t foreignKeyKind = 2;
// The primary side's entry is of table type 0 (ForeignKeyReference::isPrimaryTable).
constexpr std::uint8_t primarySideType = 0;
constexpr std::uint8_t foreignSideType = 1;
// checkRelationship accepts from 1 to maxPairs column pairs per relationship.
constexpr std::size_t maxPairs = 10;

// Throws instead of returning null, so callers can use the column directly; the reference is valid
// only as long as table lives.
const Column &columnNamed(const TableDef &table, const std::string &name)
{
    const Column *column = table.column(name);
    if (column == nullptr)
        throw Error("relationship: table \"" + table.name + "\" has no column \"" + name + "\"");
    return *column;
}

// Keeps the order of names, so the order of the pairs decides which index column order
// realIndexOver must match; an unknown name throws through columnNamed.
std::vector<std::uint16_t> columnNumbers(const TableDef &table, const std::vector<std::string> &names)
{
    std::vector<std::uint16_t> numbers;
    for (const std::string &name : names)
        numbers.push_back(columnNamed(table, name).number);
    return numbers;
}

// The real index over exactly these columns, in this order, ascending; nullptr when none.
const RealIndex *realIndexOver(const TableDef &table, const std::vector<std::uint16_t> &columns, bool unique)
{
    // The first match in realIndexes order wins; with unique set, non-unique indexes are skipped,
    // otherwise uniqueness is ignored.
    for (const RealIndex &index : table.realIndexes) {
        if (unique && !index.isUnique())
            continue;
        if (index.columns.size() != columns.size())
            continue;
        bool same = true;
        // A descending column breaks the match even when the numbers agree, so an index over
        // column 3 descending does not serve the columns {3}.
        for (std::size_t i = 0; i < columns.size() && same; ++i)
            same = index.columns[i].columnNumber == columns[i] && index.columns[i].ascending;
        if (same)
            return &index;
    }
    return nullptr;
}

// Checks the logical index entries, not the real indexes, using namesEqual.
bool indexNameTaken(const TableDef &table, const std::string &name)
{
    return std::any_of(table.indexes.begin(), table.indexes.end(),
                       [&](const Index &index) { return namesEqual(index.name, name); });
}

// Access names the primary side's entries ".rB", ".rC", …
std::string primaryEntryName(const TableDef &table)
{
    // Tries .rB through .rZ first, then .r1, .r2 and so on; with .rB and .rC taken, the result is
    // .rD.
    for (char letter = 'B'; letter <= 'Z'; ++letter) {
        const std::string name = std::string(".r") + letter;
        if (!indexNameTaken(table, name))
            return name;
    }
    for (int number = 1;; ++number) {
        const std::string name = ".r" + std::to_string(number);
        if (!indexNameTaken(table, name))
            return name;
    }
}

// Returns fallback for null, text or any other non-integer value, so a missing Id or ParentId
// reads as 0.
std::int64_t integerOr(const Value &value, std::int64_t fallback)
{
    const auto *number = std::get_if<std::int64_t>(&value);
    return number ? *number : fallback;
}

// Gives the column's index within table.columns by pointer difference, so rows built with it
// follow the definition's storage order rather than column numbers.
std::size_t position(const TableDef &table, const char *column)
{
    const Column *found = table.column(column);
    if (found == nullptr)
        throw Error("relationship: " + table.name + " has no column " + column);
    return static_cast<std::size_t>(found - table.columns.data());
}

} // namespace

void checkRelationship(const TableDef &primary, const TableDef &foreign, const Relationship &relationship)
{
    // The pair count comes from primaryColumns; a foreignColumns list of another length is
    // refused, as are zero pairs or more than maxPairs.
    const std::size_t pairs = relationship.primaryColumns.size();
    if (pairs == 0 || pairs > maxPairs || pairs != relationship.foreignColumns.size())
        throw Error("relationship \"" + relationship.name + "\": it pairs 1 to 10 columns of each table");
    for (std::size_t i = 0; i < pairs; ++i) {
        const Column &one = columnNamed(primary, relationship.primaryColumns[i]);
        const Column &many = columnNamed(foreign, relationship.foreignColumns[i]);
        // Types are compared only for an enforced relationship; an unenforced one may pair
        // different types, but all its columns must still exist.
        if (relationship.enforced && one.type() != many.type())
            throw Error("relationship \"" + relationship.name + "\": \"" + foreign.name + "\".\"" + many.name +
                        "\" and \"" + primary.name + "\".\"" + one.name + "\" are of different types");
    }
}

std::uint32_t relationshipFlags(const Relationship &relationship)
{
    // Starts from the not-enforced bit only when unenforced, then ORs in the cascade bits; an
    // enforced relationship with cascading deletes alone gives just relationshipCascadeDeletes.
    std::uint32_t flags = relationship.enforced ? 0u : std::uint32_t{relationshipNotEnforced};
    if (relationship.cascadeUpdates)
        flags |= relationshipCascadeUpdates;
    if (relationship.cascadeDeletes)
        flags |= relationshipCascadeDeletes;
    return flags;
}

std::string uniqueRelationshipName(const Relationship &relationship, const std::vector<std::string> &taken)
{
    // An unnamed relationship from primary Customers to foreign Orders becomes CustomersOrders,
    // then CustomersOrders1, CustomersOrders2 while taken; each number replaces the previous one
    // rather than stacking.
    const std::string base =
        relationship.name.empty() ? relationship.primaryTable + relationship.foreignTable : relationship.name;
    const auto used = [&](const std::string &name) {
        return std::any_of(taken.begin(), taken.end(), [&](const std::string &other) { return namesEqual(other, name); });
    };
    std::string name = base;
    for (int number = 1; used(name); ++number)
        name = base + std::to_string(number);
    return name;
}

RelationshipIndexes planRelationshipIndexes(const TableDef &primary, const TableDef &foreign,
                                            const Relationship &relationship)
{
    // The primary side must already have a unique index over its columns in this order; none is
    // created for it.
    const RealIndex *key = realIndexOver(primary, columnNumbers(primary, relationship.primaryColumns), true);
    if (key == nullptr)
        throw Error("relationship \"" + relationship.name + "\": table \"" + primary.name +
                    "\" has no unique index over the related columns");

    // A table related to itself carries both entries in its one definition.
    const bool sameTable = primary.firstPage == foreign.firstPage;
    // The result holds copies of both definitions; only these copies receive the new entries.
    RelationshipIndexes result{primary, foreign, false, sameTable};
    const std::vector<std::uint16_t> foreignColumns = columnNumbers(foreign, relationship.foreignColumns);
    // Any real index over exactly the foreign columns, unique or not, is shared; otherwise a new
    // one is numbered after the last, the fourth when three exist, and it has no pages yet.
    const RealIndex *shared = realIndexOver(foreign, foreignColumns, false);
    std::uint32_t foreignReal = 0;
    if (shared != nullptr) {
        foreignReal = shared->number;
    } else {
        RealIndex added;
        added.number = static_cast<std::uint32_t>(result.foreign.realIndexes.size());
        for (std::uint16_t column : foreignColumns)
            added.columns.push_back({column, true});
        added.flags = 0;
        result.foreign.realIndexes.push_back(added);
        foreignReal = added.number;
        result.foreignRealIndexAdded = true;
    }
    // The many-side entry takes the relationship's own name, so that name must be free on the
    // foreign table.
    if (indexNameTaken(foreign, relationship.name))
        throw Error("relationship \"" + relationship.name + "\": table \"" + foreign.name +
                    "\" already has an index of that name");

    const auto primaryNumber = static_cast<std::uint32_t>(primary.indexes.size());
    // Entries are numbered after the existing ones; for a self relationship the foreign entry is
    // one past the primary one, giving 5 and 6 when the table has 5 entries.
    const auto foreignNumber = static_cast<std::uint32_t>(foreign.indexes.size() + (sameTable ? 1 : 0));

    Index one;
    one.name = primaryEntryName(primary);
    one.number = primaryNumber;
    one.realIndexNumber = key->number;
    one.kind = foreignKeyKind;
    // Each entry points at the other side: that side's entry number and its table's first page.
    one.foreignKey = ForeignKeyReference{primarySideType, foreignNumber, foreign.firstPage, relationship.cascadeUpdates,
                                         relationship.cascadeDeletes, false};
    (sameTable ? result.foreign : result.primary).indexes.push_back(one);

    Index many;
    many.name = relationship.name;
    many.number = foreignNumber;
    many.realIndexNumber = foreignReal;
    many.kind = foreignKeyKind;
    many.foreignKey = ForeignKeyReference{foreignSideType, primaryNumber, primary.firstPage, relationship.cascadeUpdates,
                                          relationship.cascadeDeletes, false};
    // For a self relationship, result.foreign already holds the primary entry, so after this push
    // copying it into primary leaves both definitions with both entries.
    result.foreign.indexes.push_back(many);
    if (sameTable)
        result.primary = result.foreign;
    return result;
}

std::vector<std::vector<Value>> relationshipRows(const TableDef &msysRelationships, const Relationship &relationship)
{
    // Columns are found by name, so any column order in the MSysRelationships definition works; a
    // missing column throws.
    const std::size_t name = position(msysRelationships, "szRelationship"), flags = position(msysRelationships, "grbit"),
                      count = position(msysRelationships, "ccolumn"), index = position(msysRelationships, "icolumn"),
                      object = position(msysRelationships, "szObject"), column = position(msysRelationships, "szColumn"),
                      referenced = position(msysRelationships, "szReferencedObject"),
                      referencedColumn = position(msysRelationships, "szReferencedColumn");
    std::vector<std::vector<Value>> rows;
    const std::size_t pairs = relationship.primaryColumns.size();
    for (std::size_t i = 0; i < pairs; ++i) {
        // Columns not set below keep a default Value.
        std::vector<Value> row(msysRelationships.columns.size());
        row[name] = relationship.name;
        row[flags] = std::int64_t{relationshipFlags(relationship)};
        row[count] = static_cast<std::int64_t>(pairs);
        // icolumn numbers the pairs from 0 in list order, while ccolumn repeats the total; three
        // pairs give ccolumn 3 on rows with icolumn 0, 1 and 2.
        row[index] = static_cast<std::int64_t>(i);
        row[object] = relationship.foreignTable;
        row[column] = relationship.foreignColumns[i];
        row[referenced] = relationship.primaryTable;
        row[referencedColumn] = relationship.primaryColumns[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

RelationshipCatalog readRelationshipCatalog(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> msysObjects)
{
    const std::size_t id = position(*msysObjects, "Id"), parent = position(*msysObjects, "ParentId"),
                      name = position(*msysObjects, "Name"), type = position(*msysObjects, "Type");
    RelationshipCatalog found;
    // Starts just below the synthetic range, so a catalog without synthetic ids yields
    // firstSyntheticId as the next id.
    std::uint32_t highest = firstSyntheticId - 1;
    for (Cursor rows(std::move(pages), msysObjects); rows.next();) {
        const std::vector<Value> &values = rows.values();
        // The stored signed id is cast to unsigned, so a negative one, with the top bit set,
        // compares as a large synthetic id.
        const auto objectId = static_cast<std::uint32_t>(integerOr(values[id], 0));
        if (objectId >= firstSyntheticId)
            highest = std::max(highest, objectId);
        const auto *text = std::get_if<std::string>(&values[name]);
        if (text == nullptr)
            continue;
        // The container is the row named Relationships whose parent is rootContainer; if several
        // match, the last one read wins.
        if (integerOr(values[parent], 0) == rootContainer && *text == "Relationships")
            found.container = integerOr(values[id], 0);
        // Only the low seven bits of Type are compared, so higher bits in it do not hide a
        // relationship.
        if ((integerOr(values[type], 0) & 0x7F) == relationshipType)
            found.names.push_back(*text);
    }
    if (found.container == 0)
        throw Error("relationship: the catalog (MSysObjects) has no Relationships container");
    // The Id column is a signed Long: ids with the top bit set are stored as negative numbers.
    found.nextId = static_cast<std::int32_t>(highest + 1);
    return found;
}

std::vector<Value> relationshipObjectRow(const TableDef &msysObjects, const std::string &name, std::int64_t id,
                                         std::int64_t container, double now)
{
    // Every column not set below keeps a default Value.
    std::vector<Value> row(msysObjects.columns.size());
    row[position(msysObjects, "Id")] = id;
    row[position(msysObjects, "ParentId")] = container;
    row[position(msysObjects, "Name")] = name;
    row[position(msysObjects, "Type")] = relationshipType;
    row[position(msysObjects, "DateCreate")] = DateTime{now};
    row[position(msysObjects, "DateUpdate")] = DateTime{now};
    row[position(msysObjects, "Owner")] = adminSid;
    row[position(msysObjects, "Flags")] = std::int64_t{0};
    return row;
}

std::vector<Relationship> readRelationships(const Database &database)
{
    std::vector<Relationship> relationships;
    // A file without MSysRelationships yields an empty list rather than an error.
    if (database.findTable("MSysRelationships") == nullptr)
        return relationships;
    const std::shared_ptr<const TableDef> table = database.tableDef("MSysRelationships");
    const std::size_t name = position(*table, "szRelationship"), flags = position(*table, "grbit"),
                      index = position(*table, "icolumn"), object = position(*table, "szObject"),
                      column = position(*table, "szColumn"), referenced = position(*table, "szReferencedObject"),
                      referencedColumn = position(*table, "szReferencedColumn");
    const auto text = [](const Value &value) {
        const auto *found = std::get_if<std::string>(&value);
        return found ? *found : std::string();
    };
    struct Pair {
        std::int64_t index;
        std::string foreign, primary;
    };
    // pairs runs in step with relationships: entry i collects the column pairs of relationship i.
    std::vector<std::vector<Pair>> pairs;
    for (Cursor rows = database.cursor("MSysRelationships"); rows.next();) {
        const std::vector<Value> &values = rows.values();
        const std::string relationshipName = text(values[name]);
        auto found = std::find_if(relationships.begin(), relationships.end(),
                                  [&](const Relationship &r) { return namesEqual(r.name, relationshipName); });
        // The first row seen for a name supplies its tables and flags; later rows with an equal
        // name only add pairs.
        if (found == relationships.end()) {
            Relationship added;
            added.name = relationshipName;
            added.foreignTable = text(values[object]);
            added.primaryTable = text(values[referenced]);
            const auto grbit = static_cast<std::uint32_t>(integerOr(values[flags], 0));
            added.enforced = (grbit & relationshipNotEnforced) == 0;
            added.cascadeUpdates = (grbit & relationshipCascadeUpdates) != 0;
            added.cascadeDeletes = (grbit & relationshipCascadeDeletes) != 0;
            relationships.push_back(std::move(added));
            pairs.emplace_back();
            found = relationships.end() - 1;
        }
        pairs[static_cast<std::size_t>(found - relationships.begin())].push_back(
            {integerOr(values[index], 0), text(values[column]), text(values[referencedColumn])});
    }
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        // Rows may come in any order; sorting by icolumn restores the pair order, so rows read
        // with icolumn 1 then 0 put the 0 pair first.
        std::sort(pairs[i].begin(), pairs[i].end(), [](const Pair &a, const Pair &b) { return a.index < b.index; });
        for (const Pair &pair : pairs[i]) {
            relationships[i].foreignColumns.push_back(pair.foreign);
            relationships[i].primaryColumns.push_back(pair.primary);
        }
    }
    return relationships;
}

} // namespace accessdb
