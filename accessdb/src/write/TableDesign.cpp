/*
 * Checks caller designs and turns them into TableDefs through TableDefBuilder. checkName enforces
 * the naming rules. addColumn and addIndex add duplicate checks with namesEqual, the key column
 * rules and flag choices before handing values to the builder. designTable adds every column
 * before any index, because indexes look up their columns by name. withIndex and withColumn
 * continue an existing definition through the builder's copying constructor and return a changed
 * copy.
 */
#include "TableDesign.h"

#include "NameCompare.h"
#include "TableDefBuilder.h"

#include <accessdb/Error.h>

#include <set>

namespace accessdb {

namespace {
constexpr std::uint8_t primaryKeyKind = 1;
constexpr std::uint8_t ignoreNullsIndexFlag = 0x02;
constexpr std::uint8_t requiredIndexFlag = 0x08;
constexpr std::size_t maxNameLength = 64;
constexpr std::uint8_t nullableColumnFlag = 0x02;

void checkName(const std::string &what, const std::string &name)
{
    // Length is counted in bytes of the std::string, so a name with multi-byte UTF-8 characters
    // reaches 64 sooner than 64 characters.
    if (name.empty() || name.size() > maxNameLength || name.front() == ' ')
        throw Error(what + " name \"" + name + "\" is not valid (1 to 64 characters, not starting with a space)");
    for (char c : name)
        if (c == '.' || c == '!' || c == '`' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20)
            throw Error(what + " name \"" + name + "\" contains a character Access does not allow (. ! ` [ ] or a control character)");
}

void addColumn(TableDefBuilder &builder, const ColumnSpec &column, bool required)
{
    const std::string &table = builder.definition().name;
    checkName("table \"" + table + "\": the column", column.name);
    // Duplicates are checked with namesEqual before the builder runs its own exact check.
    for (const Column &existing : builder.definition().columns)
        if (namesEqual(existing.name, column.name))
            throw Error("table \"" + table + "\": the column \"" + column.name + "\" is defined twice");
    const std::uint16_t number = column.type == ColumnType::Decimal
                                     ? builder.addDecimal(column.name, column.precision, column.scale, required)
                                     : builder.addColumn(column.name, column.type, column.length, required);
    if (column.autoNumber)
        builder.setAutoNumber(number);
    // Every column is offered for Unicode compression; the builder applies it only to Text and
    // Memo.
    builder.setCompressedUnicode(number);
}

void addIndex(TableDefBuilder &builder, const IndexSpec &index)
{
    const TableDef &table = builder.definition();
    checkName("table \"" + table.name + "\": the index", index.name);
    for (const Index &existing : table.indexes) {
        if (namesEqual(existing.name, index.name))
            throw Error("table \"" + table.name + "\" already has an index \"" + index.name + "\"");
        // Checked against each existing index, so a second primary key fails even under a new
        // name.
        if (index.primaryKey && existing.isPrimaryKey())
            throw Error("table \"" + table.name + "\" can have only one primary key");
    }
    std::vector<IndexColumn> columns;
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
        const Column *column = table.column(index.columns[i]);
        if (column == nullptr)
            throw Error("table \"" + table.name + "\", index \"" + index.name + "\": no column \"" + index.columns[i] + "\"");
        if (column->isLongValue())
            throw Error("table \"" + table.name + "\", index \"" + index.name + "\": Memo and OLE Object columns cannot be indexed");
        // descending may be shorter than columns; a missing entry means ascending, and IndexColumn
        // stores ascending, the negation.
        const bool descending = i < index.descending.size() && index.descending[i];
        columns.push_back({column->number, !descending});
    }
    // A primary key always gets requiredIndexFlag and a unique real index, whatever its own fields
    // say.
    const auto flags = static_cast<std::uint8_t>((index.primaryKey || index.disallowNull ? requiredIndexFlag : 0)
                                                 | (index.ignoreNulls ? ignoreNullsIndexFlag : 0));
    builder.addIndex(index.name, columns, index.unique || index.primaryKey, index.primaryKey ? primaryKeyKind : 0, flags);
}
} // namespace

TableDef designTable(const TableSpec &design)
{
    checkName("the table", design.name);
    // Only the first four characters are compared, using namesEqual.
    if (design.name.size() >= 4 && namesEqual(design.name.substr(0, 4), "MSys"))
        throw Error("table \"" + design.name + "\": names starting with MSys are reserved for system tables");
    if (design.columns.empty())
        throw Error("table \"" + design.name + "\" needs at least one column");

    // Primary key columns are collected first, because columns are added before indexes and each
    // column must know whether it is required when it is created. The set compares names exactly.
    std::set<std::string> primaryColumns;
    for (const IndexSpec &index : design.indexes)
        if (index.primaryKey)
            primaryColumns.insert(index.columns.begin(), index.columns.end());
    TableDefBuilder builder(design.name, false);
    for (const ColumnSpec &column : design.columns)
        addColumn(builder, column, column.required || primaryColumns.count(column.name) != 0);
    for (const IndexSpec &index : design.indexes)
        addIndex(builder, index);
    return builder.take();
}

TableDef withIndex(const TableDef &definition, const IndexSpec &index)
{
    TableDefBuilder builder(definition);
    addIndex(builder, index);
    // The builder works on a copy, so the definition passed in is left unchanged.
    TableDef changed = builder.take();
    // A primary key's columns become required, as they are when the table is created with it.
    for (const std::string &name : index.primaryKey ? index.columns : std::vector<std::string>{})
        for (Column &column : changed.columns)
            if (namesEqual(column.name, name))
                column.flags = static_cast<std::uint8_t>(column.flags & ~nullableColumnFlag);
    return changed;
}

TableDef withColumn(const TableDef &definition, const ColumnSpec &column)
{
    TableDefBuilder builder(definition);
    // Only the column's own required field counts here.
    addColumn(builder, column, column.required);
    return builder.take();
}

} // namespace accessdb
