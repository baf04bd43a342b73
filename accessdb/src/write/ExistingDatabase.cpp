/*
 * Decides whether an opened file holds only what this writer can reproduce. It compares the header
 * with the one a new database would get, and rebuilds the system tables a new database with the
 * same user tables would have, checking their definitions and rows. Each check returns the first
 * difference as readable text, or an empty string when nothing differs. tableSpecOf turns a stored
 * definition back into the spec the writer builds from. definitionDifference then compares a
 * rebuilt definition with the stored one, column by column and index by index, in position order.
 */
#include "ExistingDatabase.h"

#include "TableDefEncoder.h"
#include "create/NewDatabase.h"
#include "create/SystemTables.h"
#include "NameCompare.h"

#include <accessdb/Cursor.h>

#include <algorithm>

namespace accessdb {

namespace {

// The order matters: systemTableDifference pairs these names by position with the objects, ACEs,
// queries and relationships page fields.
const char *const systemTableNames[] = {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships"};

// Reads every row of the table through a cursor into memory.
std::vector<std::vector<Value>> readRows(const Database &database, const std::string &table)
{
    std::vector<std::vector<Value>> rows;
    Cursor cursor = database.cursor(table);
    while (cursor.next())
        rows.push_back(cursor.values());
    return rows;
}

// Rows are compared as a multiset: the order on the data pages carries no meaning.
bool sameRows(std::vector<std::vector<Value>> actual, const std::vector<std::vector<Value>> &expected)
{
    if (actual.size() != expected.size())
        return false;
    // Each expected row must consume its own match. For example, actual {A,A,B} against expected
    // {A,B,B}: A is removed, leaving {A,B}; B is removed, leaving {A}; the second B finds nothing,
    // so the result is false.
    for (const auto &row : expected) {
        const auto found = std::find(actual.begin(), actual.end(), row);
        if (found == actual.end())
            return false;
        actual.erase(found);
    }
    return true;
}

std::string headerDifference(const DatabaseInfo &info)
{
    const FileVersion version = info.format->version;
    // Any other format is reported before the header's other fields are looked at.
    if (version != FileVersion::Jet4 && version != FileVersion::Ace12)
        return std::string("the ") + std::string(info.format->name) + " format (only Jet 4 and ACE 12 files are rewritten)";
    if (info.databaseKey != 0)
        return "an encrypted file";
    // value_or(0.0) lets the reference header be built even without a date; a missing date is
    // still reported two checks below.
    const DatabaseInfo ours = newDatabaseInfo(version, info.password, info.creationDate.value_or(0.0));
    if (info.sortOrder != ours.sortOrder || info.sortOrderVersion != ours.sortOrderVersion || info.codePage != ours.codePage)
        return "a sort order or code page other than General (1252)";
    if (!info.creationDate)
        return "a header without a creation date";
    return {};
}

std::string systemTableDifference(const Database &database)
{
    std::vector<std::string> names = database.systemTableNames();
    // Every name must be one of the four, compared with namesEqual. The count check then catches
    // any extra system tables.
    for (const std::string &name : names)
        if (std::none_of(std::begin(systemTableNames), std::end(systemTableNames),
                         [&](const char *ours) { return namesEqual(name, ours); }))
            return "the system table " + name;
    if (names.size() != std::size(systemTableNames))
        return "system tables other than those of a new database";

    SystemTablePages pages;
    // The targets follow the order of systemTableNames, so each found table's page lands in the
    // matching field.
    std::uint32_t *const targets[] = {&pages.objects, &pages.aces, &pages.queries, &pages.relationships};
    for (std::size_t i = 0; i < std::size(systemTableNames); ++i) {
        const CatalogEntry *entry = database.findTable(systemTableNames[i]);
        if (entry == nullptr)
            return std::string("no ") + systemTableNames[i] + " table";
        *targets[i] = entry->tablePage();
    }
    // The expected system tables are built from these user tables with their pages, the system
    // table pages and the creation date, so their rows can be compared with the file's exactly.
    std::vector<UserTableEntry> userTables;
    for (const std::string &name : database.tableNames())
        userTables.push_back({name, database.findTable(name)->tablePage()});

    // Dereferencing creationDate relies on headerDifference having passed first, which
    // unpreservableContent arranges.
    const auto expected = systemTables(pages, *database.info().creationDate, userTables);
    for (const TableContent &table : expected) {
        const std::shared_ptr<const TableDef> file = database.tableDef(table.definition.name);
        if (std::string difference = definitionDifference(*file, table.definition); !difference.empty())
            return "a changed definition of " + difference;
        // For MSysObjects, surplus or changed rows are reported as catalog entries other than
        // tables.
        if (!sameRows(readRows(database, table.definition.name), table.rows))
            return table.definition.name == "MSysObjects"
                       ? "catalog entries other than tables (queries, relationships, forms, reports, modules or object properties)"
                       : "rows in " + table.definition.name;
    }
    return {};
}

std::string columnDifference(const Column &file, const Column &rebuilt)
{
    // Both namesEqual and exact equality must hold. A name that differs only in a way namesEqual
    // accepts still counts as different.
    if (!namesEqual(file.name, rebuilt.name) || file.name != rebuilt.name)
        return "column " + std::to_string(file.number) + " is named differently";
    // Calculated columns are refused whatever their other attributes are.
    if (file.isCalculated())
        return "the column \"" + file.name + "\" is calculated";
    // The file's flags are compared with the rebuilt flags plus alwaysSetColumnFlag, because the
    // rebuilt definition has not been through encoding. For example, rebuilt flags of 0 match only
    // a file whose flags are exactly alwaysSetColumnFlag.
    if (file.typeCode != rebuilt.typeCode || file.length != rebuilt.length || file.precision != rebuilt.precision ||
        file.scale != rebuilt.scale || file.flags != (rebuilt.flags | alwaysSetColumnFlag) || file.extFlags != rebuilt.extFlags ||
        file.complexId != rebuilt.complexId || file.number != rebuilt.number || file.varIndex != rebuilt.varIndex ||
        file.fixedOffset != rebuilt.fixedOffset)
        return "the column \"" + file.name + "\" has attributes this writer does not make";
    return {};
}

bool sameIndexColumns(const std::vector<IndexColumn> &a, const std::vector<IndexColumn> &b)
{
    // The four-iterator std::equal returns false when the lengths differ. Otherwise each position
    // must name the same column in the same direction.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IndexColumn &x, const IndexColumn &y) {
        return x.columnNumber == y.columnNumber && x.ascending == y.ascending;
    });
}

} // namespace

std::string unpreservableContent(const Database &database)
{
    // The system tables are read only when the header passes.
    std::string difference = headerDifference(database.info());
    if (difference.empty())
        difference = systemTableDifference(database);
    return difference;
}

TableSpec tableSpecOf(const TableDef &definition, const Format &format)
{
    TableSpec design;
    design.name = definition.name;
    for (const Column &column : definition.columns) {
        ColumnSpec out;
        out.name = column.name;
        out.type = column.type();
        // Only Text and Binary columns get a length. Text asks the column for its length under the
        // format's unicodeText setting, so the stored byte length and the spec length can differ.
        if (out.type == ColumnType::Text)
            out.length = column.textLength(format.unicodeText);
        else if (out.type == ColumnType::Binary)
            out.length = column.length;
        out.precision = column.precision;
        out.scale = column.scale;
        out.required = !column.isNullable();
        out.autoNumber = column.isAutoNumber();
        design.columns.push_back(std::move(out));
    }
    for (const Index &index : definition.indexes) {
        const RealIndex *real = definition.realIndexOf(index);
        // Each logical index must resolve to a real B-tree. Otherwise there are no columns to
        // copy, so the conversion throws.
        if (real == nullptr)
            throw Error("table \"" + definition.name + "\": the index \"" + index.name + "\" has no B-tree");
        IndexSpec out;
        out.name = index.name;
        for (const IndexColumn &column : real->columns) {
            const Column *indexed = definition.columnByNumber(column.columnNumber);
            if (indexed == nullptr)
                throw Error("table \"" + definition.name + "\": the index \"" + index.name + "\" names a missing column");
            out.columns.push_back(indexed->name);
            // The spec records descending rather than ascending, so the flag is inverted.
            out.descending.push_back(!column.ascending);
        }
        out.unique = real->isUnique();
        out.primaryKey = index.isPrimaryKey();
        design.indexes.push_back(std::move(out));
    }
    return design;
}

std::string definitionDifference(const TableDef &file, const TableDef &rebuilt)
{
    if (file.columns.size() != rebuilt.columns.size())
        return "table \"" + file.name + "\" has a different number of columns";
    for (std::size_t i = 0; i < file.columns.size(); ++i)
        if (std::string difference = columnDifference(file.columns[i], rebuilt.columns[i]); !difference.empty())
            return "table \"" + file.name + "\": " + difference;
    // Both counts must match, so a file in which several logical indexes share one real index is
    // reported here.
    if (file.indexes.size() != rebuilt.indexes.size() || file.realIndexes.size() != rebuilt.realIndexes.size())
        return "table \"" + file.name + "\" has indexes that share a B-tree or are not listed";
    for (std::size_t i = 0; i < file.indexes.size(); ++i) {
        const Index &a = file.indexes[i];
        const Index &b = rebuilt.indexes[i];
        const RealIndex *realA = file.realIndexOf(a);
        const RealIndex *realB = rebuilt.realIndexOf(b);
        // An index carrying a foreign key is always reported, even when everything else about it
        // matches.
        if (a.name != b.name || a.kind != b.kind || a.foreignKey.has_value() || realA == nullptr || realB == nullptr ||
            realA->flags != (realB->flags | alwaysSetIndexFlag) || !sameIndexColumns(realA->columns, realB->columns))
            return "table \"" + file.name + "\": the index \"" + a.name + "\" has attributes this writer does not make";
    }
    return {};
}

} // namespace accessdb
