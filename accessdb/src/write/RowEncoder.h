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
///
/// One encoder serves one row at a time: it keeps its working buffers from row to row, so that
/// encoding allocates nothing once they have grown.
class RowEncoder {
public:
    /// Long values bigger than this stay out of the row, as Access keeps them.
    static constexpr std::size_t maxInlineLongValue = 64;

    RowEncoder(const Format &format, const TableDef &table);

    /// Puts the row bytes for values given in the order of TableDef::columns (null =
    /// std::monostate) into `row`, whose capacity is reused. Long values that must live elsewhere
    /// go to the store; without a store the row is not encoded and the result is false (nothing
    /// was stored anywhere), else true.
    bool encode(const std::vector<Value> &values, LongValueStore *store, std::vector<std::uint8_t> &row);

    /// The largest row a data page can hold.
    std::size_t maxRowSize() const;

private:
    // Where one variable slot's data lies in the row being encoded.
    struct Span {
        std::size_t start = 0, size = 0;
    };
    // How a column's value goes into the row, worked out once for the table.
    struct ColumnPlan {
        enum class Kind : std::uint8_t { Boolean, FixedInPlace, Fixed, Variable, LongValue } kind;
        std::uint8_t maskBit = 0;
        std::size_t maskByte = 0;
        std::size_t at = 0; // FixedInPlace: where the value's bytes start in the row
    };
    void encodeFixed(const Column &column, const Value &value, std::vector<std::uint8_t> &row) const;
    bool encodeLongValue(const Column &column, const Value &value, LongValueStore *store, std::vector<std::uint8_t> &row);
    void orderVariableData(std::vector<std::uint8_t> &row);
    void appendOffsets(std::vector<std::uint8_t> &row) const;

    const Format &format_;
    const TableDef &table_;
    std::size_t fixedAreaSize_ = 0;
    std::uint16_t columnCount_ = 0;   // the row's column count field: the highest column number + 1
    bool slotsInColumnOrder_ = true;  // variable data comes out in slot order as columns are encoded
    std::vector<ColumnPlan> plans_;   // per column, in the order of TableDef::columns
    std::vector<Span> slots_;         // per variable slot, for the row being encoded
    std::vector<std::uint8_t> mask_;  // the null mask of the row being encoded
    std::vector<std::uint8_t> scratch_;
};

} // namespace accessdb
