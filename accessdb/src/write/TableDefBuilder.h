// Laying out a new table's columns and indexes.
#pragma once

#include <accessdb/TableDef.h>

#include <cstdint>
#include <string>
#include <vector>

namespace accessdb {

/// Assembles a TableDef for a new table: columns get their numbers in the order they are added,
/// fixed-length columns their offsets in the row's fixed area, variable-length columns their
/// slots. Indexes get one real index each.
class TableDefBuilder {
public:
    TableDefBuilder(std::string name, bool system);
    /// Continues an existing definition: new columns and indexes get the next free numbers.
    explicit TableDefBuilder(TableDef existing);

    /// Adds a column; `length` is the stored length for Text (characters; stored as bytes x2)
    /// and Binary, ignored for the fixed-size types. Returns its number.
    std::uint16_t addColumn(const std::string &name, ColumnType type, std::uint16_t length = 0, bool required = false);
    /// Adds a Decimal column of the precision and scale.
    std::uint16_t addDecimal(const std::string &name, std::uint8_t precision, std::uint8_t scale, bool required = false);
    /// Marks a Long column as AutoNumber.
    void setAutoNumber(std::uint16_t columnNumber);
    /// Marks a Text or Memo column for Unicode compression (Access's default for new columns).
    void setCompressedUnicode(std::uint16_t columnNumber);

    /// Adds a logical index with its own real index; kind 1 makes it the primary key.
    void addIndex(const std::string &name, const std::vector<IndexColumn> &columns, bool unique, std::uint8_t kind = 0,
                  std::uint8_t extraFlags = 0);

    const TableDef &definition() const { return table_; }
    TableDef take() { return std::move(table_); }

private:
    Column &newColumn(const std::string &name, ColumnType type, bool required);
    Column &columnByNumber(std::uint16_t number);

    TableDef table_;
    std::uint16_t fixedSize_ = 0;
};

} // namespace accessdb
