#include "RowEncoder.h"

#include "LongValueLayout.h"
#include "TextEncoder.h"
#include "ValueConverter.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <bit>
#include <cstring>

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
} // namespace

RowEncoder::RowEncoder(const Format &format, const TableDef &table) : format_(format), table_(table)
{
    if (!format.unicodeText)
        throw Error("writing " + std::string(format.name) + " files is not supported");
    for (const Column &column : table.columns)
        if (isFixedStorage(column))
            fixedAreaSize_ = std::max<std::size_t>(fixedAreaSize_, column.fixedOffset + column.length);
}

std::size_t RowEncoder::maxRowSize() const
{
    return format_.pageSize - dataPageHeaderSize - rowOffsetSize;
}

std::vector<std::uint8_t> RowEncoder::encode(const std::vector<Value> &values, LongValueStore *store) const
{
    if (values.size() != table_.columns.size())
        throw Error("table \"" + table_.name + "\": a row needs " + std::to_string(table_.columns.size()) +
                    " values, " + std::to_string(values.size()) + " were given");
    const std::size_t countSize = format_.rowCountFieldSize;
    std::uint16_t columnCount = 0;
    for (const Column &column : table_.columns)
        columnCount = std::max<std::uint16_t>(columnCount, column.number + 1u);
    const std::size_t maskSize = (columnCount + 7u) / 8u;

    std::vector<std::uint8_t> row(countSize + fixedAreaSize_, 0);
    putLittleEndian(row, 0, columnCount, countSize);
    std::vector<std::uint8_t> mask(maskSize, 0);
    std::vector<std::vector<std::uint8_t>> variable(table_.varColumnCount);

    for (std::size_t i = 0; i < table_.columns.size(); ++i) {
        const Column &column = table_.columns[i];
        const FieldBytes field = convertValue(format_, table_, column, values[i]);
        if (!field.present)
            continue;
        mask[column.number / 8u] |= static_cast<std::uint8_t>(1u << (column.number % 8u));
        if (column.type() == ColumnType::Boolean)
            continue;
        if (isFixedStorage(column)) {
            std::copy(field.bytes.begin(), field.bytes.end(), row.begin() + static_cast<std::ptrdiff_t>(countSize + column.fixedOffset));
            continue;
        }
        if (column.varIndex >= variable.size())
            throw Error("table \"" + table_.name + "\", column \"" + column.name + "\": its variable slot " +
                        std::to_string(column.varIndex) + " exceeds the table's variable column count");
        if (!column.isLongValue()) {
            variable[column.varIndex] = field.bytes;
            continue;
        }
        if (field.bytes.size() > maxLongValueSize)
            throw Error("table \"" + table_.name + "\", column \"" + column.name + "\": a value of " +
                        std::to_string(field.bytes.size()) + " bytes exceeds the 1 GB limit");
        std::vector<std::uint8_t> header(longValueHeaderSize, 0);
        const auto length = static_cast<std::uint32_t>(field.bytes.size());
        if (field.bytes.size() <= maxInlineLongValue || store == nullptr) {
            if (field.bytes.size() > maxInlineLongValue)
                throw Error("table \"" + table_.name + "\", column \"" + column.name +
                            "\": the value is too long to be stored inside the row");
            putLittleEndian(header, 0, length | inlineLongValue, 4);
            header.insert(header.end(), field.bytes.begin(), field.bytes.end());
        } else {
            const LongValueRef ref = store->store(column, field.bytes);
            putLittleEndian(header, 0, length | (ref.singleRow ? singleRowLongValue : 0u), 4);
            putLittleEndian(header, 4, ref.pointer, 4);
        }
        variable[column.varIndex] = std::move(header);
    }

    // Variable data follows the fixed area; each offset is from the start of the row, and one
    // more offset marks the end of the last value.
    std::vector<std::uint16_t> offsets;
    for (const auto &data : variable) {
        offsets.push_back(static_cast<std::uint16_t>(row.size()));
        row.insert(row.end(), data.begin(), data.end());
    }
    if (!variable.empty()) {
        offsets.push_back(static_cast<std::uint16_t>(row.size()));
        for (std::size_t i = offsets.size(); i-- > 0;) {
            row.push_back(static_cast<std::uint8_t>(offsets[i] & 0xFF));
            row.push_back(static_cast<std::uint8_t>(offsets[i] >> 8));
        }
        row.push_back(static_cast<std::uint8_t>(variable.size() & 0xFF));
        row.push_back(static_cast<std::uint8_t>(variable.size() >> 8));
    }
    row.insert(row.end(), mask.begin(), mask.end());
    if (row.size() > maxRowSize())
        throw Error("table \"" + table_.name + "\": the row needs " + std::to_string(row.size()) +
                    " bytes, more than the " + std::to_string(maxRowSize()) + " a page can hold");
    return row;
}

} // namespace accessdb
