/*
 * Builds the writer's TableSpec from a parsed CREATE TABLE in a fixed order: all columns first, so
 * that later steps can check names against them, then indexes from column flags, then table
 * constraints. Finally it rejects more than one primary key and marks every primary-key column
 * required. Column names are compared without regard to case throughout, so "ID" and "id" count as
 * the same column.
 */
#include "SqlDdl.h"

#include "SqlLexer.h"
#include "SqlTypeNames.h"

#include <accessdb/Error.h>

#include <algorithm>

namespace accessdb::sql {

namespace {

[[noreturn]] void invalid(const CreateTableStatement &statement, const std::string &what)
{
    throw Error("table " + statement.table + ": " + what);
}

// A linear scan, so each duplicate check costs one pass over the columns added so far.
bool hasColumn(const TableSpec &design, const std::string &name)
{
    return std::any_of(design.columns.begin(), design.columns.end(),
                       [&](const ColumnSpec &c) { return equalsIgnoreCase(c.name, name); });
}

// Every index built here is unique; primaryKey only marks which of them is the key.
IndexSpec indexOf(const std::string &name, const std::vector<KeyColumn> &columns, bool primaryKey)
{
    IndexSpec index;
    index.name = name;
    for (const KeyColumn &column : columns) {
        index.columns.push_back(column.name);
        index.descending.push_back(column.descending);
    }
    index.unique = true;
    index.primaryKey = primaryKey;
    return index;
}

} // namespace

TableSpec tableSpecOf(const CreateTableStatement &statement)
{
    TableSpec design;
    design.name = statement.table;
    for (const ColumnDefinition &definition : statement.columns) {
        if (hasColumn(design, definition.name))
            invalid(statement, "column " + definition.name + " is defined twice");
        design.columns.push_back(columnSpecOf(definition));
    }
    // A second pass, so the indexes come after every column exists and after all duplicate checks
    // have passed.
    for (const ColumnDefinition &definition : statement.columns) {
        if (definition.primaryKey)
            design.indexes.push_back(indexOf("PrimaryKey", {{definition.name, false}}, true));
        if (definition.unique)
            design.indexes.push_back(indexOf(definition.name, {{definition.name, false}}, false));
    }
    for (const TableConstraint &constraint : statement.constraints) {
        const bool primary = constraint.kind == TableConstraint::Kind::PrimaryKey;
        const std::string name = !constraint.name.empty() ? constraint.name
                               : primary                  ? "PrimaryKey"
                                                          : "Unique" + std::to_string(design.indexes.size() + 1);
        for (const KeyColumn &column : constraint.columns) {
            if (!hasColumn(design, column.name))
                invalid(statement, "constraint " + name + " names column " + column.name + ", which the table lacks");
        }
        design.indexes.push_back(indexOf(name, constraint.columns, primary));
    }
    // Counts across column flags and constraints together, so a flagged column plus a PRIMARY KEY
    // constraint is also rejected.
    const auto primaryKeys = std::count_if(design.indexes.begin(), design.indexes.end(),
                                           [](const IndexSpec &i) { return i.primaryKey; });
    if (primaryKeys > 1)
        invalid(statement, "more than one primary key");
    // Key columns of a primary key hold no Null.
    for (const IndexSpec &index : design.indexes) {
        if (!index.primaryKey)
            continue;
        for (ColumnSpec &column : design.columns) {
            if (std::any_of(index.columns.begin(), index.columns.end(),
                            [&](const std::string &n) { return equalsIgnoreCase(n, column.name); }))
                column.required = true;
        }
    }
    return design;
}

} // namespace accessdb::sql
