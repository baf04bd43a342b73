#include "FieldDecoder.h"

#include "LongValueReader.h"
#include "TextCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace accessdb {

namespace {

// Calculated columns (Access 2010+) wrap their value: 16 unknown bytes, a 32-bit length, then
// the value in the type's usual form.
constexpr std::size_t calculatedLengthOffset = 16;
constexpr std::size_t calculatedDataOffset = 20;
constexpr std::size_t extendedDateTimeSize = 42;

ByteView unwrapCalculated(ByteView bytes)
{
    const std::uint32_t length = bytes.u32(calculatedLengthOffset);
    return bytes.sub(calculatedDataOffset, length);
}

void requireSize(const Column &column, ByteView bytes, std::size_t size)
{
    if (bytes.size() < size)
        throw Error("column \"" + column.name + "\" holds " + std::to_string(bytes.size()) +
                    " bytes, its type needs " + std::to_string(size));
}

std::int64_t parseDigits(ByteView bytes, std::size_t at, std::size_t count)
{
    std::int64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t c = bytes.u8(at + i);
        if (c < '0' || c > '9')
            throw Error("an extended date/time value holds a non-digit");
        value = value * 10 + (c - '0');
    }
    return value;
}

// "ddddddddddddddddddd:sssssssssssstttttttt..." in ASCII: days since 0001-01-01, seconds of
// the day, then 100-nanosecond ticks.
ExtendedDateTime decodeExtendedDateTime(ByteView bytes)
{
    ExtendedDateTime value;
    value.days = parseDigits(bytes, 0, 19);
    value.seconds = parseDigits(bytes, 20, 12);
    value.ticks = parseDigits(bytes, 32, 7);
    if (value.days > 3'652'058 || value.seconds >= 86'400)
        throw Error("an extended date/time value is out of range");
    return value;
}

Decimal currencyValue(std::int64_t scaled)
{
    const bool negative = scaled < 0;
    // Negate in unsigned arithmetic so that the smallest value does not overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const std::uint32_t words[4] = {0, 0, static_cast<std::uint32_t>(magnitude >> 32),
                                    static_cast<std::uint32_t>(magnitude)};
    return {decimalText(words, 4, negative)};
}

Decimal decimalValue(const Column &column, ByteView bytes)
{
    // A sign byte, then the magnitude as four little-endian words, most significant first.
    const std::uint32_t words[4] = {bytes.u32(1), bytes.u32(5), bytes.u32(9), bytes.u32(13)};
    return {decimalText(words, std::min<unsigned>(column.scale, 38), (bytes.u8(0) & 0x80) != 0)};
}

Binary rawBytes(ByteView bytes)
{
    return Binary(bytes.data(), bytes.data() + bytes.size());
}

Value decodeByType(PageFile &pages, const Column &column, ByteView bytes)
{
    const Format &format = pages.format();
    switch (column.type()) {
    case ColumnType::Boolean: // only calculated Yes/No values are stored as data
        requireSize(column, bytes, 1);
        return bytes.u8(0) != 0;
    case ColumnType::Byte:
        requireSize(column, bytes, 1);
        return std::int64_t{bytes.u8(0)};
    case ColumnType::Integer:
        requireSize(column, bytes, 2);
        return std::int64_t{static_cast<std::int16_t>(bytes.u16(0))};
    case ColumnType::Long:
    case ColumnType::Complex:
        requireSize(column, bytes, 4);
        return std::int64_t{bytes.i32(0)};
    case ColumnType::BigInt:
        requireSize(column, bytes, 8);
        return static_cast<std::int64_t>(bytes.u64(0));
    case ColumnType::Currency:
        requireSize(column, bytes, 8);
        return currencyValue(static_cast<std::int64_t>(bytes.u64(0)));
    case ColumnType::Single:
        requireSize(column, bytes, 4);
        return std::bit_cast<float>(bytes.u32(0));
    case ColumnType::Double:
        requireSize(column, bytes, 8);
        return std::bit_cast<double>(bytes.u64(0));
    case ColumnType::DateTime:
        requireSize(column, bytes, 8);
        return DateTime{std::bit_cast<double>(bytes.u64(0))};
    case ColumnType::ExtendedDateTime:
        requireSize(column, bytes, extendedDateTimeSize);
        return decodeExtendedDateTime(bytes);
    case ColumnType::Guid: {
        requireSize(column, bytes, 16);
        Guid guid;
        std::memcpy(guid.bytes.data(), bytes.data(), 16);
        return guid;
    }
    case ColumnType::Decimal:
        requireSize(column, bytes, 17);
        return decimalValue(column, bytes);
    case ColumnType::Text:
        return decodeText(format, bytes);
    case ColumnType::Memo: {
        const Binary data = readLongValue(pages, bytes);
        const ByteView view(data.data(), data.size());
        return decodeText(format, column.isCalculated() ? unwrapCalculated(view) : view);
    }
    case ColumnType::Ole:
        return readLongValue(pages, bytes);
    case ColumnType::Binary:
        return rawBytes(bytes);
    }
    return rawBytes(bytes);
}

} // namespace

std::string decimalText(const std::uint32_t (&words)[4], unsigned scale, bool negative)
{
    // Repeated division by 10 of the 128-bit number held in four 32-bit words.
    std::uint32_t n[4] = {words[0], words[1], words[2], words[3]};
    std::string digits;
    auto isZero = [&n] { return (n[0] | n[1] | n[2] | n[3]) == 0; };
    while (!isZero()) {
        std::uint64_t remainder = 0;
        for (std::uint32_t &word : n) {
            const std::uint64_t current = remainder << 32 | word;
            word = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        digits += static_cast<char>('0' + remainder);
    }
    while (digits.size() <= scale)
        digits += '0';
    std::reverse(digits.begin(), digits.end());
    if (scale > 0)
        digits.insert(digits.end() - scale, '.');
    const bool zero = (words[0] | words[1] | words[2] | words[3]) == 0;
    return negative && !zero ? "-" + digits : digits;
}

Value decodeField(PageFile &pages, const Column &column, ByteView bytes)
{
    // Calculated values of the fixed and inline types carry their wrapper in the row; a
    // calculated Memo carries it inside the long value.
    if (column.isCalculated() && column.type() != ColumnType::Memo)
        bytes = unwrapCalculated(bytes);
    return decodeByType(pages, column, bytes);
}

} // namespace accessdb
