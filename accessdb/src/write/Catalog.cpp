/*
 * Reads the MSysObjects definition and every one of its rows once. For each table-type row it
 * keeps the name, the first definition page, the row id and whether any system flag bit is set,
 * and it remembers the id of the Tables container. find looks names up with namesEqual, and added
 * and removed keep the list in step as tables are created and dropped. newTableRow builds the row
 * a new table is listed with, parented to that container.
 */
#include "Catalog.h"

#include "NameCompare.h"
#include "TableDefReader.h"
#include "create/SystemTables.h"

#include <accessdb/Cursor.h>
#include <accessdb/Database.h>

#include <algorithm>

namespace accessdb {

namespace {
constexpr std::uint32_t catalogPage = 2; // MSysObjects always starts here
constexpr std::int64_t rootContainer = 0x0F000000;
constexpr std::int64_t tableType = static_cast<std::int64_t>(ObjectType::Table);
constexpr std::uint32_t systemFlags = 0x80000002u; // MSys tables and hidden complex-value tables

std::int64_t integerOr(const Value &value, std::int64_t fallback)
{
    const auto *number = std::get_if<std::int64_t>(&value);
    return number ? *number : fallback;
}
} // namespace

Catalog::Catalog(std::shared_ptr<PageFile> pages)
{
    definition_ = readTableDef(*pages, catalogPage, "MSysObjects");
    definition_->isSystem = true;
    // Resolved once before the scan; position throws, so a catalog lacking any of these columns
    // fails construction.
    const std::size_t id = position("Id"), parent = position("ParentId"), name = position("Name"),
                      type = position("Type"), flags = position("Flags");
    Cursor rows(pages, definition_);
    while (rows.next()) {
        const std::vector<Value> &values = rows.values();
        const auto *text = std::get_if<std::string>(&values[name]);
        // A row with no text Name is skipped both for the container search and for the table list.
        if (text == nullptr)
            continue;
        // A null or non-integer ParentId or Id falls back to 0; if several rows qualify, the last
        // one read sets the container.
        if (integerOr(values[parent], 0) == rootContainer && *text == "Tables")
            tablesContainer_ = integerOr(values[id], 0);
        // Only the low seven bits of Type are compared with the table type.
        if ((integerOr(values[type], 0) & 0x7F) != tableType)
            continue;
        const auto tableFlags = static_cast<std::uint32_t>(integerOr(values[flags], 0));
        // The Id's low 24 bits give the first definition page: an Id of 0x0100000A yields page 10.
        tables_.push_back({*text, static_cast<std::uint32_t>(integerOr(values[id], 0) & 0x00FFFFFF), rows.rowId(),
                           (tableFlags & systemFlags) != 0});
    }
    // An id of 0 means no container row was found, and newTableRow would have nothing to parent
    // new tables to.
    if (tablesContainer_ == 0)
        throw Error(pages->path() + ": the catalog (MSysObjects) has no Tables container");
}

std::size_t Catalog::position(const char *column) const
{
    const Column *found = definition_->column(column);
    if (found == nullptr)
        throw Error("the catalog (MSysObjects) has no column " + std::string(column));
    // The column's position is its pointer's distance from the start of columns.
    return static_cast<std::size_t>(found - definition_->columns.data());
}

const Catalog::Table *Catalog::find(std::string_view name) const
{
    for (const Table &table : tables_)
        if (namesEqual(table.name, name))
            return &table;
    return nullptr;
}

std::vector<Value> Catalog::newTableRow(const std::string &name, std::uint32_t page, double now) const
{
    std::vector<Value> row(definition_->columns.size());
    row[position("Id")] = std::int64_t{page};
    row[position("ParentId")] = tablesContainer_;
    row[position("Name")] = name;
    row[position("Type")] = tableType;
    row[position("DateCreate")] = DateTime{now};
    row[position("DateUpdate")] = DateTime{now};
    row[position("Owner")] = adminSid;
    row[position("Flags")] = std::int64_t{0};
    return row;
}

void Catalog::removed(std::string_view name)
{
    // Removes every entry matching the name, not only the first.
    std::erase_if(tables_, [&](const Table &table) { return namesEqual(table.name, name); });
}

} // namespace accessdb
