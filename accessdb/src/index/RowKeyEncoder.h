// The index key of a table row, from its decoded values.
#pragma once

#include "IndexKeyEncoder.h"

#include <accessdb/Database.h>
#include <accessdb/Format.h>
#include <accessdb/Index.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace accessdb::index {

// The text sort order of a collation id and version as a file of the format records them; throws
// IndexKeyError for orders whose keys are not known (anything but the "General" orders).
TextSortOrder textSortOrderOf(const Format &format, std::uint16_t sortOrder, std::uint8_t version);

// Encodes the key one real index holds for a row: the indexed columns' values, in key order and
// direction. Values are those a Cursor yields for the table's columns. Text is encoded under the
// database's sort order.
class RowKeyEncoder {
public:
    // Throws IndexKeyError when the index names a column the table does not have.
    RowKeyEncoder(const DatabaseInfo &database, const TableDef &table, const RealIndex &index);

    // The key bytes; throws IndexKeyError when a value cannot be encoded (a character without a
    // known sort code, a column type that cannot be indexed).
    std::vector<std::uint8_t> encode(const std::vector<Value> &row) const;
    // The bytes of the first `columnCount` indexed columns alone: a key is its columns' bytes one
    // after another, so these start the key of every row holding the same values there.
    std::vector<std::uint8_t> encodeLeading(const std::vector<Value> &row, std::size_t columnCount) const;
    // True when every indexed column of the row is null: such rows may repeat in a unique index
    // and are left out of indexes that ignore nulls.
    bool allNull(const std::vector<Value> &row) const;
    // True when any indexed column of the row is null (Yes/No columns never are).
    bool anyNull(const std::vector<Value> &row) const;

private:
    struct KeyColumn {
        const Column *column;
        std::size_t position; // index of the column's value in a row
        bool ascending;
    };

    void addValue(IndexKeyEncoder &key, const KeyColumn &keyColumn, const Value &value) const;

    std::optional<TextSortOrder> textOrder_;
    std::string textOrderError_; // why text cannot be encoded, when textOrder_ is empty
    DecimalKeyStyle decimalStyle_;
    std::vector<KeyColumn> columns_;
};

} // namespace accessdb::index
