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
    return bytes.sub(calculatedDataOffset, std::min<std::size_t>(length, bytes.size() - calculatedDataOffset));
}


bool isIntegerType(ColumnType type)
{
    return type == ColumnType::Byte || type == ColumnType::Integer || type == ColumnType::Long ||
           type == ColumnType::BigInt;
}

// A calculated number in the engine's own decimal form: a 16-bit length, the scale, a sign
// byte, then the magnitude in 4, 8, 12 or 16 bytes: a leading little-endian 32-bit word when
// the count is not a multiple of 8, then little-endian 64-bit words, most significant first.
bool isCalculatedNumber(ByteView data)
{
    if (data.size() < 8 || data.size() > 20)
        return false;
    const std::uint16_t length = data.u16(0);
    return length == 0 || length == data.size() - 2;
}

Decimal calculatedNumber(ByteView data)
{
    const std::size_t length = std::min<std::size_t>((data.size() - 4) / 4 * 4, 16);
    const std::uint8_t scale = data.u8(2);
    const bool negative = data.u8(3) != 0;
    std::uint32_t words[4] = {0, 0, 0, 0};
    std::size_t word = 4 - length / 4; // magnitude fills the low words
    std::size_t at = 4;
    if (length % 8) {
        words[word++] = data.u32(at);
        at += 4;
    }
    for (; word < 4; word += 2, at += 8) {
        words[word] = data.u32(at + 4);
        words[word + 1] = data.u32(at);
    }
    return {decimalText(words, std::min<unsigned>(scale, 38), negative)};
}

// A little-endian signed integer of fewer bytes than its type: calculated Yes/No results are
// stored in one byte even in Integer columns.
std::int64_t signExtended(ByteView data)
{
    std::uint64_t value = 0;
    for (std::size_t i = data.size(); i-- > 0;)
        value = value << 8 | data.u8(i);
    const unsigned unused = 64 - 8 * static_cast<unsigned>(data.size());
    return static_cast<std::int64_t>(value << unused) >> unused;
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

std::uint16_t codePageOf(const PageFile *pages)
{
    return pages ? pages->textCodePage() : std::uint16_t{1252};
}

PageFile &requirePages(PageFile *pages)
{
    if (!pages)
        throw Error("a long value appears where none can be stored");
    return *pages;
}

Binary rawBytes(ByteView bytes)
{
    return Binary(bytes.data(), bytes.data() + bytes.size());
}

// pages is null where long values cannot occur (property values).
Value decodeByType(const Format &format, PageFile *pages, const Column &column, ByteView bytes)
{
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
        return decodeText(format, bytes, codePageOf(pages));
    case ColumnType::Memo: {
        const Binary data = readLongValue(requirePages(pages), bytes);
        return decodeText(format, ByteView(data.data(), data.size()), codePageOf(pages));
    }
    case ColumnType::Ole:
        return readLongValue(requirePages(pages), bytes);
    case ColumnType::Binary:
        return rawBytes(bytes);
    }
    return rawBytes(bytes);
}

} // namespace

std::uint16_t fixedColumnSize(ColumnType type)
{
    switch (type) {
    case ColumnType::Byte: return 1;
    case ColumnType::Integer: return 2;
    case ColumnType::Long:
    case ColumnType::Single:
    case ColumnType::Complex: return 4;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime:
    case ColumnType::BigInt: return 8;
    case ColumnType::Guid: return 16;
    case ColumnType::Decimal: return 17;
    default: return 0;
    }
}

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

namespace {

Value decodeCalculated(PageFile &pages, const Column &declared, ByteView bytes)
{
    // The result is stored in the type of the column's ResultType property, which may differ
    // from the declared type (a Double column holding a Currency quotient).
    Column column = declared;
    if (declared.resultTypeCode != 0)
        column.typeCode = declared.resultTypeCode;
    const ColumnType type = column.type();
    // Long results (a Memo, or a Text declared without a length) are long values whose content
    // is wrapped.
    if (type == ColumnType::Memo || (type == ColumnType::Text && column.length == 0)) {
        const Binary data = readLongValue(pages, bytes);
        return decodeText(pages.format(), unwrapCalculated(ByteView(data.data(), data.size())), pages.textCodePage());
    }
    const ByteView data = unwrapCalculated(bytes);
    if (type == ColumnType::Text)
        return decodeText(pages.format(), data, pages.textCodePage());
    const std::size_t size = fixedColumnSize(type);
    // A Decimal column holding a floating-point result stores it in its IEEE form.
    if (type == ColumnType::Decimal && data.size() == 4)
        return std::bit_cast<float>(data.u32(0));
    if (type == ColumnType::Decimal && data.size() == 8)
        return std::bit_cast<double>(data.u64(0));
    if (type == ColumnType::Decimal || (size != data.size() && isCalculatedNumber(data)))
        return calculatedNumber(data);
    if (size == data.size() || type == ColumnType::Boolean)
        return decodeByType(pages.format(), &pages, column, data);
    if (isIntegerType(type) && !data.empty() && data.size() < size)
        return signExtended(data);
    return rawBytes(data); // a result form this engine does not know: what is stored
}

} // namespace

Value decodeField(PageFile &pages, const Column &column, ByteView bytes)
{
    if (column.isCalculated())
        return decodeCalculated(pages, column, bytes);
    return decodeByType(pages.format(), &pages, column, bytes);
}

Value decodeStoredValue(const Format &format, const Column &column, ByteView bytes)
{
    return decodeByType(format, nullptr, column, bytes);
}

} // namespace accessdb
