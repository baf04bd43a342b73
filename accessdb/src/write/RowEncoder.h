// Encoding a table row into the bytes a data page stores.
#pragma once

#include <accessdb/Format.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <cstdint>
#include <span>
#include <vector>

namespace accessdb {

/// Where a long value (Memo, OLE Object) too big to stay inside its row was put.
struct LongValueRef {
    std::uint32_t pointer = 0; ///< row pointer (page << 8 | row) of the first part
    bool singleRow = false;    ///< true: one row holds it all; false: a chain of rows
};

/// Stores the bytes of long values that do not fit inside their row.
class LongValueStore {
public:
    virtual ~LongValueStore() = default;
    /// Stores a value of the column (whose usage maps may list the pages it goes to).
    virtual LongValueRef store(const Column &column, std::span<const std::uint8_t> bytes) = 0;
};

/// Turns the values of one row into row bytes for a table: the column count, the fixed-length
/// area, the variable-length data, their offsets and the null mask, as Jet 4 and later lay them
/// out. Values are checked against their column first: a wrong type, a number out of range,
/// text or binary data longer than the column, or text that is not valid UTF-8 throws
/// accessdb::Error naming the table and column, and nothing is stored.
class RowEncoder {
public:
    /// Long values bigger than this stay out of the row, as Access keeps them.
    static constexpr std::size_t maxInlineLongValue = 64;

    RowEncoder(const Format &format, const TableDef &table);

    /// The row bytes for values given in the order of TableDef::columns (null = std::monostate).
    /// Long values that must live elsewhere go to the store; without a store they are an error.
    std::vector<std::uint8_t> encode(const std::vector<Value> &values, LongValueStore *store) const;

    /// The largest row a data page can hold.
    std::size_t maxRowSize() const;

private:
    const Format &format_;
    const TableDef &table_;
    std::size_t fixedAreaSize_ = 0;
};

} // namespace accessdb
