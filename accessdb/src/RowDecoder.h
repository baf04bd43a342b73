// Decoding a table row into its column values.
#pragma once

#include <accessdb/PageFile.h>
#include <accessdb/TableDef.h>
#include <accessdb/Value.h>

#include <memory>
#include <vector>

namespace accessdb {

/// Splits a row into its columns and decodes them. A row holds: the column count, the fixed
/// columns at their offsets, the variable columns, then (read from the end) the variable
/// columns' offset table, and the null mask with one bit per column (set: not null; for Yes/No
/// the value itself). Columns added to the table after a row was written are null in that row.
class RowDecoder {
public:
    RowDecoder(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> table);

    /// Decodes the row into values, one per TableDef::columns entry. Throws accessdb::Error
    /// naming the row's location when its layout is corrupt.
    void decode(ByteView row, RowId where, std::vector<Value> &values) const;
    /// A stored field of a Memo or OLE Object column: its long-value header, which says where
    /// the value's own rows are.
    struct LongValueField {
        std::size_t column; ///< position in the table's columns
        ByteView bytes;
    };
    /// The stored fields of the row's non-null Memo and OLE Object columns. Throws as decode does.
    std::vector<LongValueField> longValueFields(ByteView row, RowId where) const;

private:
    struct Layout {
        std::uint32_t columnCount = 0;
        ByteView nullMask;
        std::vector<std::uint32_t> varOffsets; // varCount + 1 entries, the last is the end
    };
    Layout readLayout(ByteView row) const;
    void readVarOffsetsJet3(ByteView row, std::size_t trailer, Layout &layout) const;
    void decodeColumns(ByteView row, const Layout &layout, std::vector<Value> &values) const;
    template <typename Visit>
    void forEachField(ByteView row, const Layout &layout, Visit &&visit) const;
    [[noreturn]] void rethrowAt(const Error &error, RowId where) const;

    std::shared_ptr<PageFile> pages_;
    std::shared_ptr<const TableDef> table_;
    const Format &format_;
};

} // namespace accessdb
