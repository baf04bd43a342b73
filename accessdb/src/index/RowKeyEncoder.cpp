/*
 * Turns a row's decoded values into the key bytes of one index. The constructor resolves each
 * index column to its table column and its position in a row, picks the decimal key style from the
 * file version and looks up the text sort order. A sort order failure is kept as a message and
 * thrown only when a text value must be encoded. encodeLeading walks the key columns in order and
 * passes each value to addValue, which converts it to the form IndexKeyEncoder takes: integers by
 * width, currency and decimals through parseDecimal, text through utf8ToUtf16.
 */
#include "RowKeyEncoder.h"

#include "IndexKeyError.h"

#include <algorithm>
#include <array>
#include <string>

namespace accessdb::index {

namespace {

constexpr std::uint16_t kGeneralSortOrder = 1033;
// Currency is counted in ten-thousandths, four digits after the point.
constexpr int kCurrencyScale = 4;

// Decodes UTF-8 as the engine produces it (always well formed) into UTF-16 code units.
std::u16string utf8ToUtf16(const std::string &text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // otherwise four.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // Rejects a sequence whose continuation bytes would run past the end of the text.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())
            throw IndexKeyError("text value is not valid UTF-8");
        // For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // Code points above the BMP become a surrogate pair: U+1F600 is 0xF600 after the
        // subtraction, giving D83D then DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// The digits of a decimal text ("-12.3400") scaled to `scale` places, as an unsigned 128-bit
// big-endian magnitude and a sign.
struct ScaledDecimal {
    bool negative = false;
    std::array<std::uint8_t, 16> magnitude{};
};

ScaledDecimal parseDecimal(const std::string &text, int scale)
{
    ScaledDecimal out;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    int fractionDigits = -1; // -1: no point seen yet
    bool anyDigit = false;
    // Multiplies the 16-byte big-endian magnitude by ten and adds the digit, starting from the
    // last byte; a carry out of the top byte means the value passed 128 bits.
    auto addDigit = [&](int digit) {
        int carry = digit;
        for (int b = 15; b >= 0; --b) {
            const int v = out.magnitude[static_cast<std::size_t>(b)] * 10 + carry;
            out.magnitude[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v & 0xFF);
            carry = v >> 8;
        }
        if (carry != 0)
            throw IndexKeyError("decimal value " + text + " is too large for an index key");
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // A second point falls through to the last branch and is rejected.
        if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
        } else if (c >= '0' && c <= '9') {
            // Digits beyond the scale are rejected, not rounded.
            if (fractionDigits >= 0 && ++fractionDigits > scale)
                throw IndexKeyError("decimal value " + text + " has more than " + std::to_string(scale) +
                                    " decimal places");
            addDigit(c - '0');
            anyDigit = true;
        } else {
            throw IndexKeyError("decimal value " + text + " is not a number");
        }
    }
    // A lone "-" or "." has no digit and fails here.
    if (!anyDigit)
        throw IndexKeyError("decimal value \"" + text + "\" is not a number");
    // Pads with zeros up to the scale: "-12.3" at scale 4 gives magnitude 123000 with negative
    // set.
    for (int k = std::max(fractionDigits, 0); k < scale; ++k)
        addDigit(0);
    return out;
}

std::int64_t currencyUnits(const std::string &text)
{
    const ScaledDecimal value = parseDecimal(text, kCurrencyScale);
    std::uint64_t units = 0;
    // The top eight bytes must be zero; the low eight form the unsigned count.
    for (std::size_t b = 0; b < 8; ++b) {
        if (value.magnitude[b] != 0)
            throw IndexKeyError("currency value " + text + " is out of range");
        units = (units << 8) | value.magnitude[b + 8];
    }
    // A negative value may reach one past INT64_MAX, so that 0 - units wraps to INT64_MIN.
    if (units > static_cast<std::uint64_t>(INT64_MAX) + (value.negative ? 1 : 0))
        throw IndexKeyError("currency value " + text + " is out of range");
    return value.negative ? static_cast<std::int64_t>(0 - units) : static_cast<std::int64_t>(units);
}

template <typename T>
const T &valueAs(const Value &value, const Column &column)
{
    if (const T *typed = std::get_if<T>(&value))
        return *typed;
    throw IndexKeyError("column " + column.name + " holds a value of an unexpected kind");
}

} // namespace

TextSortOrder textSortOrderOf(const Format &format, std::uint16_t sortOrder, std::uint8_t version)
{
    // Jet 3 records no version: its "General" is Access 97's own.
    if (format.version == FileVersion::Jet3 && sortOrder == kGeneralSortOrder)
        return TextSortOrder::General97;
    // In later formats the recorded version chooses between the two General orders; any other pair
    // throws.
    if (sortOrder == kGeneralSortOrder && version == 0)
        return TextSortOrder::GeneralLegacy;
    if (sortOrder == kGeneralSortOrder && version == 1)
        return TextSortOrder::General;
    throw IndexKeyError("text sort order " + std::to_string(sortOrder) + " (version " +
                        std::to_string(version) + ") is not supported for index keys");
}

// Jet 3 and Jet 4 files take the legacy decimal key layout, and later versions take the fixed one.
RowKeyEncoder::RowKeyEncoder(const DatabaseInfo &database, const TableDef &table, const RealIndex &index)
    : decimalStyle_(database.format->version == FileVersion::Jet3 ||
                            database.format->version == FileVersion::Jet4
                        ? DecimalKeyStyle::Legacy
                        : DecimalKeyStyle::Fixed)
{
    // An unknown sort order only matters once a text value has to be encoded.
    try {
        textOrder_ = textSortOrderOf(*database.format, database.sortOrder, database.sortOrderVersion);
    } catch (const IndexKeyError &error) {
        // Kept for addValue to throw on the first text or memo value, so indexes without text
        // columns still encode.
        textOrderError_ = error.what();
    }
    for (const IndexColumn &indexColumn : index.columns) {
        const Column *column = table.columnByNumber(indexColumn.columnNumber);
        if (column == nullptr)
            throw IndexKeyError("index " + std::to_string(index.number) + " of table " + table.name +
                                " names column number " + std::to_string(indexColumn.columnNumber) +
                                ", which does not exist");
        // The column's offset within table.columns is where its value sits in a row.
        const auto position = static_cast<std::size_t>(column - table.columns.data());
        columns_.push_back({column, position, indexColumn.ascending});
    }
}

bool RowKeyEncoder::allNull(const std::vector<Value> &row) const
{
    for (const KeyColumn &keyColumn : columns_)
        if (!isNull(row.at(keyColumn.position)))
            return false;
    return true;
}

bool RowKeyEncoder::anyNull(const std::vector<Value> &row) const
{
    for (const KeyColumn &keyColumn : columns_)
        if (keyColumn.column->type() != ColumnType::Boolean && isNull(row.at(keyColumn.position)))
            return true;
    return false;
}

std::vector<std::uint8_t> RowKeyEncoder::encode(const std::vector<Value> &row) const
{
    return encodeLeading(row, columns_.size());
}

std::vector<std::uint8_t> RowKeyEncoder::encodeLeading(const std::vector<Value> &row, std::size_t columnCount) const
{
    IndexKeyEncoder key;
    // columnCount is capped at the index's column count; 0 adds no columns.
    for (std::size_t i = 0; i < std::min(columnCount, columns_.size()); ++i)
        addValue(key, columns_[i], row.at(columns_[i].position));
    return key.take();
}

void RowKeyEncoder::addValue(IndexKeyEncoder &key, const KeyColumn &keyColumn, const Value &value) const
{
    const Column &column = *keyColumn.column;
    const bool asc = keyColumn.ascending;
    // Tested before the null check, so a null Yes/No value becomes No rather than a null key part.
    if (column.type() == ColumnType::Boolean) {
        // Yes/No values are never null in an index: a missing value counts as No.
        const bool *flag = std::get_if<bool>(&value);
        key.addBoolean(flag != nullptr && *flag, asc);
        return;
    }
    if (isNull(value)) {
        key.addNull(asc);
        return;
    }
    switch (column.type()) {
    case ColumnType::Byte:
        key.addByte(static_cast<std::uint8_t>(valueAs<std::int64_t>(value, column)), asc);
        return;
    case ColumnType::Integer:
        // The second argument is the width in bytes: 2 here, 4 for Long and Complex, 8 for BigInt
        // and Currency.
        key.addInteger(valueAs<std::int64_t>(value, column), 2, asc);
        return;
    case ColumnType::Long:
    case ColumnType::Complex:
        key.addInteger(valueAs<std::int64_t>(value, column), 4, asc);
        return;
    case ColumnType::BigInt:
        key.addInteger(valueAs<std::int64_t>(value, column), 8, asc);
        return;
    case ColumnType::Currency:
        // "1.5" becomes 15000 units, encoded like an 8-byte integer.
        key.addInteger(currencyUnits(valueAs<Decimal>(value, column).text), 8, asc);
        return;
    case ColumnType::Single:
        key.addSingle(valueAs<float>(value, column), asc);
        return;
    case ColumnType::Double:
        key.addDouble(valueAs<double>(value, column), asc);
        return;
    case ColumnType::DateTime:
        // Dates are keyed by their day count as a double.
        key.addDouble(valueAs<DateTime>(value, column).days, asc);
        return;
    case ColumnType::Decimal: {
        // The column's own scale bounds the decimal places, and more places throw.
        const ScaledDecimal decimal = parseDecimal(valueAs<Decimal>(value, column).text, column.scale);
        key.addDecimal(decimal.negative, decimal.magnitude, decimalStyle_, asc);
        return;
    }
    case ColumnType::Text:
    case ColumnType::Memo:
        // Throws the message the constructor saved.
        if (!textOrder_)
            throw IndexKeyError(textOrderError_);
        key.addText(utf8ToUtf16(valueAs<std::string>(value, column)), *textOrder_, asc);
        return;
    case ColumnType::Binary:
        key.addBinary(valueAs<Binary>(value, column), asc);
        return;
    case ColumnType::Guid:
        key.addGuid(valueAs<Guid>(value, column).bytes, asc);
        return;
    default:
        throw IndexKeyError("column " + column.name + " of type " +
                            std::string(columnTypeName(column.typeCode)) +
                            " cannot be encoded in an index key");
    }
}

} // namespace accessdb::index
