/*
 * Answers catalog queries by building an in-memory RowsResult, one row per table, column or index,
 * whose first three columns are catalog, schema (both Null) and table name. metadata picks the
 * headings and a fill function by kind, compared without case. It then runs the fill over the
 * tables that tablesOf chooses: every table when the restriction is empty, otherwise the one whose
 * name matches without case. Column rows combine the table definition with the stored DefaultValue
 * properties. Index rows read the real index behind each logical index. An unknown kind or table
 * throws Error.
 */
#include <accessdb/Metadata.h>

#include "RowsResult.h"
#include "SqlLexer.h"
#include "SqlTypeNames.h"
#include "SqlValueOps.h"

#include <accessdb/Database.h>
#include <accessdb/Error.h>
#include <accessdb/Properties.h>

#include <algorithm>

namespace accessdb {

using namespace sql;

namespace {

// Puts the three fixed headings first, so withTable({"TABLE_TYPE"}) yields four names that line up
// with the rows tableRow builds.
std::vector<std::string> withTable(std::initializer_list<std::string> more)
{
    std::vector<std::string> columns = {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME"};
    columns.insert(columns.end(), more);
    return columns;
}

// Catalog and schema are always Null, so each row starts Null, Null, table name and matches
// withTable's headings.
std::vector<Value> tableRow(const std::string &table, std::initializer_list<Value> more)
{
    std::vector<Value> row = {Value(), Value(), table};
    row.insert(row.end(), more);
    return row;
}

std::vector<std::string> tablesOf(const Database &database, std::string_view restriction)
{
    std::vector<std::string> names = database.tableNames();
    if (restriction.empty())
        return names;
    // The row reports the name as the catalog stores it, so a restriction "orders" yields
    // "Orders"; only the first case-insensitive match is returned.
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string &n) { return equalsIgnoreCase(n, restriction); });
    if (found == names.end())
        throw Error("unknown table " + std::string(restriction));
    return {*found};
}

// The text of a column's default value: the expression Access stores, as written.
Value defaultValue(const ObjectProperties &properties, const Column &column)
{
    // A column with no property map, or a map without DefaultValue, reports Null rather than empty
    // text.
    const PropertyMap *map = properties.map(column.name);
    const Property *property = map ? map->find("DefaultValue") : nullptr;
    return property ? Value(toText(property->value)) : Value();
}

ObjectProperties propertiesOf(const Database &database, const std::string &table)
{
    // A table with no catalog entry or no stored property bytes gets empty properties, so every
    // DEFAULT_VALUE is Null.
    const CatalogEntry *entry = database.findTable(table);
    if (!entry || entry->properties.empty())
        return {};
    try {
        return parseProperties(database.format(), ByteView(entry->properties.data(), entry->properties.size()));
    } catch (const Error &) {
        return {}; // damaged properties cost the defaults, not the column list
    }
}

Value dataLength(const Column &column, bool unicodeText)
{
    // Text length comes from textLength, which depends on whether the format stores text as
    // Unicode; Memo and Ole report 0, and other types report their stored length.
    switch (column.type()) {
    case ColumnType::Text:
        return std::int64_t{column.textLength(unicodeText)};
    case ColumnType::Memo:
    case ColumnType::Ole:
        return std::int64_t{0};
    case ColumnType::Boolean: // kept in the null mask, reported as one byte
        return std::int64_t{1};
    default:
        return std::int64_t{column.length};
    }
}

void addColumns(RowsResult &result, const Database &database, const TableDef &table)
{
    const ObjectProperties properties = propertiesOf(database, table.name);
    const bool unicodeText = database.format().unicodeText;
    // POSITION counts from 1 in the order of table.columns.
    std::int64_t position = 0;
    for (const Column &column : table.columns) {
        const bool isDecimal = column.type() == ColumnType::Decimal;
        // Only Decimal columns report precision and scale, other types report Null there, and
        // NULLABLE is the integer 1 or 0.
        result.add(tableRow(table.name, {column.name, ++position, std::string(sqlTypeName(column)),
                                         dataLength(column, unicodeText),
                                         isDecimal ? Value(std::int64_t{column.precision}) : Value(),
                                         isDecimal ? Value(std::int64_t{column.scale}) : Value(),
                                         std::int64_t{column.isNullable() ? 1 : 0},
                                         defaultValue(properties, column)}));
    }
}

void addIndexes(RowsResult &result, const TableDef &table)
{
    for (const Index &index : table.indexes) {
        // realIndexOf may give null, and such an index is then reported as not unique unless it is
        // the primary key.
        const RealIndex *real = table.realIndexOf(index);
        // A primary key is unique whatever its real index's flags say.
        const bool unique = index.isPrimaryKey() || (real && real->isUnique());
        result.add(tableRow(table.name, {Value(), Value(), index.name, Value(unique)}));
    }
}

void addIndexColumns(RowsResult &result, const TableDef &table)
{
    for (const Index &index : table.indexes) {
        const RealIndex *real = table.realIndexOf(index);
        // An index with no real index contributes no rows, since the key columns live on the real
        // index.
        if (!real)
            continue;
        std::int64_t position = 0;
        for (const IndexColumn &key : real->columns) {
            // A key column number the table does not hold still takes a position and reports a
            // Null COLUMN_NAME.
            const Column *column = table.columnByNumber(key.columnNumber);
            result.add(tableRow(table.name, {Value(), Value(), index.name,
                                             column ? Value(column->name) : Value(), ++position,
                                             std::string(key.ascending ? "A" : "D")}));
        }
    }
}

void addSpecialColumns(RowsResult &result, const TableDef &table)
{
    for (const Index &index : table.indexes) {
        // Only primary-key indexes are looked up; any other index leaves real null and is skipped.
        const RealIndex *real = index.isPrimaryKey() ? table.realIndexOf(index) : nullptr;
        if (!real)
            continue;
        std::int64_t position = 0;
        for (const IndexColumn &key : real->columns) {
            // Unlike addIndexColumns, a key column missing from the table is skipped without
            // taking a position.
            if (const Column *column = table.columnByNumber(key.columnNumber))
                result.add(tableRow(table.name, {column->name, ++position}));
        }
        // The rows come from the first primary key that has a real index only.
        return;
    }
}

} // namespace

std::unique_ptr<ResultSet> metadata(const Database &database, std::string_view kind, std::string_view table)
{
    if (equalsIgnoreCase(kind, "Tables")) {
        auto result = std::make_unique<RowsResult>(withTable({"TABLE_TYPE"}));
        for (const std::string &name : tablesOf(database, table))
            result->add(tableRow(name, {std::string("TABLE")}));
        // Saved queries are listed as VIEW only when there is no restriction; a query name given
        // as the restriction throws, because tablesOf checks table names only.
        if (table.empty()) {
            for (const std::string &name : database.queryNames())
                result->add(tableRow(name, {std::string("VIEW")}));
        }
        return result;
    }
    std::unique_ptr<RowsResult> result;
    // Indexes, IndexColumns and SpecialColumns share this shape; Columns is handled on its own
    // because addColumns also needs the database for properties and the text format.
    void (*fill)(RowsResult &, const TableDef &) = nullptr;
    if (equalsIgnoreCase(kind, "Columns")) {
        result = std::make_unique<RowsResult>(withTable({"COLUMN_NAME", "POSITION", "DATA_TYPE", "DATA_LENGTH",
                                                         "DATA_PRECISION", "DATA_SCALE", "NULLABLE", "DEFAULT_VALUE"}));
        for (const std::string &name : tablesOf(database, table))
            addColumns(*result, database, *database.tableDef(name));
        return result;
    }
    if (equalsIgnoreCase(kind, "Indexes")) {
        result = std::make_unique<RowsResult>(withTable({"INDEX_CATALOG", "INDEX_SCHEMA", "INDEX_NAME", "UNIQUE"}));
        fill = addIndexes;
    } else if (equalsIgnoreCase(kind, "IndexColumns")) {
        result = std::make_unique<RowsResult>(withTable(
            {"INDEX_CATALOG", "INDEX_SCHEMA", "INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION", "SORT_ORDER"}));
        fill = addIndexColumns;
    } else if (equalsIgnoreCase(kind, "SpecialColumns")) {
        result = std::make_unique<RowsResult>(withTable({"COLUMN_NAME", "COLUMN_POSITION"}));
        fill = addSpecialColumns;
    } else {
        throw Error("unknown metadata kind \"" + std::string(kind)
                    + "\" (Tables, Columns, Indexes, IndexColumns or SpecialColumns)");
    }
    for (const std::string &name : tablesOf(database, table))
        fill(*result, *database.tableDef(name));
    return result;
}

} // namespace accessdb
