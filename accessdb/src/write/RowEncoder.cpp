#include "RowEncoder.h"

#include "LongValueLayout.h"
#include "TextEncoder.h"
#include "ValueConverter.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace accessdb {

namespace {
// The kind sits in the top byte of the field's first (little-endian) word.
constexpr std::uint32_t inlineLongValue = std::uint32_t{longvalue::inlineKind} << 24;
constexpr std::uint32_t singleRowLongValue = std::uint32_t{longvalue::singleRowKind} << 24;
constexpr std::size_t longValueHeaderSize = longvalue::headerSize;
constexpr std::size_t maxLongValueSize = longvalue::lengthMask;
constexpr std::size_t dataPageHeaderSize = 14; // type, free space, owner, unknown, row count
constexpr std::size_t rowOffsetSize = 2;

void putLittleEndian(std::vector<std::uint8_t> &out, std::size_t at, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool isFixedStorage(const Column &column)
{
    return column.isFixedLength() && column.type() != ColumnType::Boolean;
}

bool isVariable(const Column &column)
{
    return !isFixedStorage(column) && column.type() != ColumnType::Boolean;
}
} // namespace

RowEncoder::RowEncoder(const Format &format, const TableDef &table) : format_(format), table_(table)
{
    if (!format.unicodeText)
        throw Error("writing " + std::string(format.name) + " files is not supported");
    int lastSlot = -1;
    for (const Column &column : table.columns) {
        // The row's column count must hold the highest number + 1; a damaged definition can name
        // a column beyond it, whose null-mask bit would fall outside the row.
        if (column.number == std::numeric_limits<std::uint16_t>::max())
            throw Error("table \"" + table.name + "\": the table definition is damaged: column \"" + column.name +
                        "\" has the number " + std::to_string(column.number));
        columnCount_ = std::max<std::uint16_t>(columnCount_, static_cast<std::uint16_t>(column.number + 1u));
        if (isFixedStorage(column))
            fixedAreaSize_ = std::max<std::size_t>(fixedAreaSize_, column.fixedOffset + column.length);
        if (isVariable(column)) {
            slotsInColumnOrder_ = slotsInColumnOrder_ && column.varIndex > lastSlot;
            lastSlot = column.varIndex;
        }
    }
    mask_.resize((columnCount_ + 7u) / 8u);
    slots_.resize(table.varColumnCount);
    for (const Column &column : table.columns) {
        ColumnPlan plan{ColumnPlan::Kind::Variable};
        plan.maskByte = column.number / 8u;
        plan.maskBit = static_cast<std::uint8_t>(1u << (column.number % 8u));
        if (column.type() == ColumnType::Boolean) {
            plan.kind = ColumnPlan::Kind::Boolean;
        } else if (isFixedStorage(column)) {
            // A value whose bytes fit the column's room is written straight to its place; others
            // take the checking way round.
            const std::size_t size = fixedStoredSize(column.type());
            const bool fits = size != 0 && size <= column.length;
            plan.kind = fits ? ColumnPlan::Kind::FixedInPlace : ColumnPlan::Kind::Fixed;
            plan.at = format.rowCountFieldSize + column.fixedOffset;
        } else if (column.isLongValue()) {
            plan.kind = ColumnPlan::Kind::LongValue;
        }
        plans_.push_back(plan);
    }
}

std::size_t RowEncoder::maxRowSize() const
{
    return format_.pageSize - dataPageHeaderSize - rowOffsetSize;
}

// Variable data is appended as the columns come; the row wants it in slot order.
bool RowEncoder::encode(const std::vector<Value> &values, LongValueStore *store, std::vector<std::uint8_t> &row)
{
    if (values.size() != table_.columns.size())
        throw Error("table \"" + table_.name + "\": a row needs " + std::to_string(table_.columns.size()) +
                    " values, " + std::to_string(values.size()) + " were given");
    const std::size_t countSize = format_.rowCountFieldSize;
    row.assign(countSize + fixedAreaSize_, 0);
    putLittleEndian(row, 0, columnCount_, countSize);
    std::fill(mask_.begin(), mask_.end(), std::uint8_t{0});
    std::fill(slots_.begin(), slots_.end(), Span{});

    for (std::size_t i = 0; i < plans_.size(); ++i) {
        const ColumnPlan &plan = plans_[i];
        const Column &column = table_.columns[i];
        const Value &value = values[i];
        // A Yes/No value lives in the mask alone; a null sets no bit (or is refused).
        if (plan.kind == ColumnPlan::Kind::Boolean || isNull(value)) {
            if (isPresent(table_, column, value))
                mask_[plan.maskByte] |= plan.maskBit;
            continue;
        }
        mask_[plan.maskByte] |= plan.maskBit;
        switch (plan.kind) {
        case ColumnPlan::Kind::FixedInPlace:
            storeFixedBytes(table_, column, value, row.data() + plan.at);
            continue;
        case ColumnPlan::Kind::Fixed:
            encodeFixed(column, value, row);
            continue;
        default:
            break;
        }
        if (column.varIndex >= slots_.size())
            throw Error("table \"" + table_.name + "\", column \"" + column.name + "\": its variable slot " +
                        std::to_string(column.varIndex) + " exceeds the table's variable column count");
        const std::size_t start = row.size();
        if (plan.kind == ColumnPlan::Kind::Variable)
            appendStoredBytes(table_, column, value, row);
        else if (!encodeLongValue(column, value, store, row))
            return false;
        slots_[column.varIndex] = {start, row.size() - start};
    }
    if (!slotsInColumnOrder_)
        orderVariableData(row);
    appendOffsets(row);
    row.insert(row.end(), mask_.begin(), mask_.end());
    if (row.size() > maxRowSize())
        throw Error("table \"" + table_.name + "\": the row needs " + std::to_string(row.size()) +
                    " bytes, more than the " + std::to_string(maxRowSize()) + " a page can hold");
    return true;
}

// A value of a type without a fixed size, or one too big for the column, is appended first and
// checked against the column's room before it moves there.
void RowEncoder::encodeFixed(const Column &column, const Value &value, std::vector<std::uint8_t> &row) const
{
    const std::size_t start = row.size();
    appendStoredBytes(table_, column, value, row);
    if (row.size() - start > column.length)
        throw Error("table \"" + table_.name + "\", column \"" + column.name + "\": its values need " +
                    std::to_string(row.size() - start) + " bytes, more than the column's " +
                    std::to_string(column.length));
    std::copy(row.begin() + static_cast<std::ptrdiff_t>(start), row.end(),
              row.begin() + static_cast<std::ptrdiff_t>(format_.rowCountFieldSize + column.fixedOffset));
    row.resize(start);
}

// The field starts at the end of the row: its 12 bytes, then the value when it is small enough
// to stay there; a bigger one goes to the store. OLE data goes there straight from the caller's
// value and text from a conversion of its own, so a value of many megabytes is never copied into
// the row's buffer (which keeps its capacity from row to row).
bool RowEncoder::encodeLongValue(const Column &column, const Value &value, LongValueStore *store,
                                 std::vector<std::uint8_t> &row)
{
    std::vector<std::uint8_t> converted;
    std::span<const std::uint8_t> bytes;
    if (const auto *binary = std::get_if<Binary>(&value); binary != nullptr && column.type() == ColumnType::Ole) {
        bytes = *binary;
    } else {
        appendStoredBytes(table_, column, value, converted);
        bytes = converted;
    }
    const std::size_t length = bytes.size();
    if (length > maxLongValueSize)
        throw Error("table \"" + table_.name + "\", column \"" + column.name + "\": a value of " +
                    std::to_string(length) + " bytes exceeds the 1 GB limit");
    const std::size_t header = row.size();
    row.resize(header + longValueHeaderSize, 0);
    if (length <= maxInlineLongValue) {
        row.insert(row.end(), bytes.begin(), bytes.end());
        putLittleEndian(row, header, length | inlineLongValue, 4);
        return true;
    }
    if (store == nullptr)
        return false;
    const LongValueRef ref = store->store(column, bytes);
    putLittleEndian(row, header, length | (ref.singleRow ? singleRowLongValue : 0u), 4);
    putLittleEndian(row, header + 4, ref.pointer, 4);
    return true;
}

// Files written elsewhere may number the variable slots in another order than their columns.
void RowEncoder::orderVariableData(std::vector<std::uint8_t> &row)
{
    const std::size_t variableStart = format_.rowCountFieldSize + fixedAreaSize_;
    scratch_.assign(row.begin() + static_cast<std::ptrdiff_t>(variableStart), row.end());
    row.resize(variableStart);
    for (Span &slot : slots_) {
        const auto from = scratch_.begin() + static_cast<std::ptrdiff_t>(slot.start - variableStart);
        slot.start = row.size();
        row.insert(row.end(), from, from + static_cast<std::ptrdiff_t>(slot.size));
    }
}

// Each offset is from the start of the row, and one more offset marks the end of the last
// value; they are stored last slot first, followed by their count.
void RowEncoder::appendOffsets(std::vector<std::uint8_t> &row) const
{
    if (slots_.empty())
        return;
    std::size_t end = format_.rowCountFieldSize + fixedAreaSize_;
    for (const Span &slot : slots_)
        end += slot.size;
    const std::size_t at = row.size();
    row.resize(at + 2 * (slots_.size() + 1) + 2);
    std::size_t put = at;
    const auto put16 = [&](std::size_t value) {
        row[put++] = static_cast<std::uint8_t>(value & 0xFF);
        row[put++] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    };
    put16(end);
    for (std::size_t i = slots_.size(); i-- > 0;) {
        end -= slots_[i].size;
        put16(end);
    }
    put16(slots_.size());
}

} // namespace accessdb
