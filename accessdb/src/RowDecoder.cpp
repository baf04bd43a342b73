#include "RowDecoder.h"

#include "FieldDecoder.h"

namespace accessdb {

RowDecoder::RowDecoder(std::shared_ptr<PageFile> pages, std::shared_ptr<const TableDef> table)
    : pages_(std::move(pages)), table_(std::move(table)), format_(pages_->format())
{
}

void RowDecoder::decode(ByteView row, RowId where, std::vector<Value> &values) const
{
    try {
        decodeColumns(row, readLayout(row), values);
    } catch (const Error &error) {
        rethrowAt(error, where);
    }
}

std::vector<RowDecoder::LongValueField> RowDecoder::longValueFields(ByteView row, RowId where) const
{
    std::vector<LongValueField> fields;
    try {
        forEachField(row, readLayout(row), [&](std::size_t i, bool bit, const ByteView *bytes) {
            if (bit && bytes && table_->columns[i].isLongValue())
                fields.push_back({i, *bytes});
        });
    } catch (const Error &error) {
        rethrowAt(error, where);
    }
    return fields;
}

void RowDecoder::rethrowAt(const Error &error, RowId where) const
{
    throw Error(pages_->path() + ": table \"" + table_->name + "\", row at page " + std::to_string(where.page) +
                " slot " + std::to_string(where.row) + ": " + error.what());
}

RowDecoder::Layout RowDecoder::readLayout(ByteView row) const
{
    Layout layout;
    const std::size_t width = format_.rowCountFieldSize;
    layout.columnCount = row.uint(0, width);
    const std::size_t maskSize = (layout.columnCount + 7) / 8;
    if (maskSize + width > row.size())
        throw Error("its null mask does not fit in its " + std::to_string(row.size()) + " bytes");
    layout.nullMask = row.sub(row.size() - maskSize, maskSize);
    if (table_->varColumnCount == 0)
        return layout;
    const std::size_t trailer = row.size() - maskSize; // offsets and counts end here
    if (width == 1) {
        readVarOffsetsJet3(row, trailer, layout);
        return layout;
    }
    if (trailer < width + 2)
        throw Error("it is too short for its variable column count");
    const std::uint32_t varCount = row.u16(trailer - 2);
    for (std::uint32_t i = 0; i <= varCount; ++i) {
        const std::size_t at = trailer - 4 - 2 * std::size_t(i);
        if (at < width || at > trailer)
            throw Error("its variable column offsets run past its start");
        layout.varOffsets.push_back(row.u16(at));
    }
    return layout;
}

// Jet 3 offsets are single bytes; rows longer than 256 bytes add a "jump table" listing the
// variable columns at which the offsets' high byte goes up by one.
void RowDecoder::readVarOffsetsJet3(ByteView row, std::size_t trailer, Layout &layout) const
{
    if (trailer < 2)
        throw Error("it is too short for its variable column count");
    const std::uint32_t varCount = row.u8(trailer - 1);
    std::size_t jumps = (row.size() - 1) / 256;
    const std::size_t offsetsEnd = trailer - 1 - jumps; // the first offset is just below
    if (offsetsEnd < varCount + 1 || jumps > offsetsEnd)
        throw Error("its variable column offsets run past its start");
    // The last jump entry is only a placeholder when the offsets never reach that high.
    if ((offsetsEnd - 1 - varCount) / 256 < jumps)
        --jumps;
    std::size_t used = 0;
    for (std::uint32_t i = 0; i <= varCount; ++i) {
        while (used < jumps && row.u8(trailer - 2 - used) == i)
            ++used;
        layout.varOffsets.push_back(row.u8(offsetsEnd - 1 - i) + std::uint32_t(used) * 256);
    }
}

// Calls visit(column index, null-mask bit, field bytes) for each column the row holds; the bytes
// are nullptr for Yes/No columns, whose value is the bit. Columns missing from the row are skipped.
template <typename Visit>
void RowDecoder::forEachField(ByteView row, const Layout &layout, Visit &&visit) const
{
    const std::size_t width = format_.rowCountFieldSize;
    const std::uint32_t varCount = layout.varOffsets.empty() ? 0 : std::uint32_t(layout.varOffsets.size() - 1);
    // Fixed columns present in this row: the row's count minus its variable columns, taken in
    // column order (columns added later are missing from older rows).
    const std::uint32_t fixedInRow = layout.columnCount >= varCount ? layout.columnCount - varCount : 0;
    std::uint32_t fixedSeen = 0;
    for (std::size_t i = 0; i < table_->columns.size(); ++i) {
        const Column &column = table_->columns[i];
        const bool inMask = column.number / 8u < layout.nullMask.size();
        const bool bit = inMask && (layout.nullMask.u8(column.number / 8u) >> (column.number % 8u) & 1u);
        if (column.type() == ColumnType::Boolean && !column.isCalculated()) {
            visit(i, bit, nullptr);
            if (column.isFixedLength())
                ++fixedSeen;
            continue;
        }
        ByteView bytes;
        if (column.isFixedLength()) {
            if (fixedSeen++ >= fixedInRow)
                continue;
            bytes = row.sub(width + column.fixedOffset, column.length);
        } else {
            if (column.varIndex >= varCount)
                continue;
            const std::uint32_t start = layout.varOffsets[column.varIndex];
            const std::uint32_t end = layout.varOffsets[column.varIndex + 1u];
            if (end < start)
                throw Error("column \"" + column.name + "\" has a negative length");
            bytes = row.sub(start, end - start);
        }
        visit(i, bit, &bytes);
    }
}

void RowDecoder::decodeColumns(ByteView row, const Layout &layout, std::vector<Value> &values) const
{
    values.assign(table_->columns.size(), Value{});
    forEachField(row, layout, [&](std::size_t i, bool bit, const ByteView *bytes) {
        if (!bytes)
            values[i] = bit;
        else if (bit)
            values[i] = decodeField(*pages_, table_->columns[i], *bytes);
    });
}

} // namespace accessdb
