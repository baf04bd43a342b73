/*
 * Turns one Value into the bytes its column stores. isPresent decides the row's null-mask bit, and
 * appendStoredBytes and storeFixedBytes produce the bytes through appendStored and storeFixed,
 * which dispatch on the column's type. Numbers are converted by integerOf, floatingOf, or
 * decimalTextOf followed by scaleDecimal, which builds a 128-bit magnitude in four words with
 * words[0] the most significant. Every refusal goes through FieldContext::fail, so each error
 * names the table and column.
 */
#include "ValueConverter.h"

#include "TextEncoder.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

namespace accessdb {

namespace {

// Currency is a 64-bit integer counting ten-thousandths, so values are scaled by four fraction
// digits; 19 digits lets scaleDecimal pass every 64-bit magnitude before storeCurrency's own limit
// check.
constexpr unsigned currencyScale = 4;
constexpr unsigned currencyPrecision = 19;

// Holds references only, so it must not outlive the table and column it was built from; the public
// functions build it as a temporary for a single call.
class FieldContext {
public:
    FieldContext(const TableDef &table, const Column &column) : table_(table), column_(column) {}

    [[noreturn]] void fail(const std::string &what) const
    {
        throw Error("table \"" + table_.name + "\", column \"" + column_.name + "\": " + what);
    }

private:
    const TableDef &table_;
    const Column &column_;
};

// Names the kind of a value for error messages; std::visit only compiles when every alternative of
// Value has an overload here.
std::string describe(const Value &value)
{
    struct Describer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "a Yes/No value"; }
        std::string operator()(std::int64_t) const { return "an integer"; }
        std::string operator()(float) const { return "a Single"; }
        std::string operator()(double) const { return "a Double"; }
        std::string operator()(const std::string &) const { return "text"; }
        std::string operator()(const Binary &) const { return "binary data"; }
        std::string operator()(const Decimal &) const { return "a decimal number"; }
        std::string operator()(const DateTime &) const { return "a date/time"; }
        std::string operator()(const ExtendedDateTime &) const { return "an extended date/time"; }
        std::string operator()(const Guid &) const { return "a GUID"; }
    };
    return std::visit(Describer{}, value);
}

// Writes the low `size` bytes, least significant first, and drops the rest; a negative integer
// cast to uint64 therefore comes out in two's complement, e.g. -1 with size 2 gives FF FF.
void putLittleEndian(std::uint8_t *to, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        to[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An integral value of the column's range from an integer, or from a floating-point or decimal
// value that is a whole number; anything else is refused rather than rounded silently.
std::int64_t integerOf(const FieldContext &context, const Value &value, std::int64_t low, std::int64_t high)
{
    // Floating-point input is range-checked as a double before the cast, so the conversion is only
    // done on whole numbers within [low, high]; integers and Booleans meet the common check at the
    // end.
    std::int64_t result = 0;
    if (const auto *integer = std::get_if<std::int64_t>(&value)) {
        result = *integer;
    } else if (std::holds_alternative<double>(value) || std::holds_alternative<float>(value)) {
        const double number = std::holds_alternative<double>(value) ? std::get<double>(value) : std::get<float>(value);
        if (!std::isfinite(number) || number != std::trunc(number) || number < double(low) || number > double(high))
            context.fail("the value " + std::to_string(number) + " is not a whole number in the range " +
                         std::to_string(low) + " to " + std::to_string(high));
        result = static_cast<std::int64_t>(number);
    } else if (std::holds_alternative<bool>(value)) {
        // True becomes -1, so a Byte column (range 0 to 255) refuses True at the range check below
        // while Integer, Long and BigInt accept it.
        result = std::get<bool>(value) ? -1 : 0; // Access's True
    } else {
        context.fail("cannot store " + describe(value) + " in a number column");
    }
    if (result < low || result > high)
        context.fail("the value " + std::to_string(result) + " is out of range (" + std::to_string(low) + " to " +
                     std::to_string(high) + ")");
    return result;
}

double floatingOf(const FieldContext &context, const Value &value)
{
    if (const auto *number = std::get_if<double>(&value))
        return *number;
    if (const auto *number = std::get_if<float>(&value))
        return *number;
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto *decimal = std::get_if<Decimal>(&value)) {
        // The classic locale makes '.' the decimal point whatever the global locale is; text that
        // does not parse falls through to fail, which never returns.
        std::istringstream in(decimal->text);
        in.imbue(std::locale::classic());
        double number = 0;
        if (in >> number)
            return number;
    }
    context.fail("cannot store " + describe(value) + " in a floating-point column");
}

void storeSingle(const FieldContext &context, const Value &value, std::uint8_t *to)
{
    const double number = floatingOf(context, value);
    // Only finite values beyond the float range are refused: infinities and NaN pass through, and
    // in-range doubles are rounded to the nearest float.
    if (std::isfinite(number) && std::fabs(number) > double(std::numeric_limits<float>::max()))
        context.fail("the value " + std::to_string(number) + " is out of range for a Single");
    putLittleEndian(to, std::bit_cast<std::uint32_t>(static_cast<float>(number)), 4);
}

// The exact decimal text of a value for Currency and Decimal columns.
std::string decimalTextOf(const FieldContext &context, const Value &value)
{
    if (const auto *decimal = std::get_if<Decimal>(&value))
        return decimal->text;
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (std::holds_alternative<double>(value) || std::holds_alternative<float>(value)) {
        const double number = std::holds_alternative<double>(value) ? std::get<double>(value) : std::get<float>(value);
        if (!std::isfinite(number))
            context.fail("cannot store " + std::to_string(number) + " in an exact number column");
        std::ostringstream out;
        out.imbue(std::locale::classic());
        // With std::fixed, a precision of 17 means 17 fraction digits and never an exponent, which
        // scaleDecimal could not read; 0.1 prints as "0.10000000000000001", and scaleDecimal then
        // rounds that at the column's scale (1000 for Currency).
        out.precision(17);
        out << std::fixed << number;
        return out.str();
    }
    context.fail("cannot store " + describe(value) + " in an exact number column");
}

void storeCurrency(const FieldContext &context, const Value &value, std::uint8_t *to)
{
    const std::string text = decimalTextOf(context, value);
    bool negative = false;
    std::uint32_t words[4];
    // The top two words must be zero for the magnitude to fit 64 bits at all; the sign-dependent
    // limit then allows -2^63 but at most 2^63-1.
    if (!scaleDecimal(text, currencyScale, currencyPrecision, negative, words) || words[0] || words[1])
        context.fail("the value " + text + " is out of range for a Currency");
    const std::uint64_t magnitude = std::uint64_t(words[2]) << 32 | words[3];
    const std::uint64_t limit = negative ? (std::uint64_t(1) << 63) : (std::uint64_t(1) << 63) - 1;
    if (magnitude > limit)
        context.fail("the value " + text + " is out of range for a Currency");
    // Two's complement of the magnitude: "-1.5" scales to 15000 and is stored as 0 - 15000.
    const std::uint64_t stored = negative ? 0 - magnitude : magnitude;
    putLittleEndian(to, stored, 8);
}

void storeDecimal(const FieldContext &context, const Column &column, const Value &value, std::uint8_t *to)
{
    const std::string text = decimalTextOf(context, value);
    bool negative = false;
    std::uint32_t words[4];
    if (!scaleDecimal(text, column.scale, column.precision, negative, words))
        context.fail("the value " + text + " does not fit Decimal(" + std::to_string(column.precision) + "," +
                     std::to_string(column.scale) + ")");
    // A value that scales to zero, such as "-0.00", is stored with a positive sign byte.
    const bool zero = (words[0] | words[1] | words[2] | words[3]) == 0;
    *to++ = static_cast<std::uint8_t>(negative && !zero ? 0x80 : 0x00);
    // Seventeen bytes in all: the sign byte, then words[0] (the most significant) through
    // words[3], each little-endian.
    for (std::uint32_t word : words) {
        putLittleEndian(to, word, 4);
        to += 4;
    }
}

// Text is checked against the column's length in UTF-16 code units, as Access counts it, once
// encoded: one pass over the text does both.
void appendText(const FieldContext &context, const Column &column, const Value &value, bool limited,
                std::vector<std::uint8_t> &out)
{
    const auto *text = std::get_if<std::string>(&value);
    if (text == nullptr)
        context.fail("cannot store " + describe(value) + " in a text column");
    std::size_t length = 0;
    try {
        // Rethrowing through fail keeps the encoder's message but adds the table and column; out
        // keeps whatever part of the text was appended.
        length = appendColumnText(out, *text, column.isCompressedUnicode());
    } catch (const Error &error) {
        context.fail(error.what());
    }
    // column.length counts bytes, so half of it is the limit in UTF-16 code units; it is compared
    // with the code-unit count even when the compressed form, one byte per character, was written.
    const std::size_t limit = column.length / 2u;
    if (limited && length > limit)
        context.fail("the text of " + std::to_string(length) + " characters is longer than the column's " +
                     std::to_string(limit));
}

void appendBinary(const FieldContext &context, const Column &column, const Value &value, bool limited,
                  std::vector<std::uint8_t> &out)
{
    const auto *binary = std::get_if<Binary>(&value);
    if (binary == nullptr)
        context.fail("cannot store " + describe(value) + " in a binary column");
    // Binary lengths are bytes on both sides, so no halving here; OLE Object columns pass limited
    // as false.
    if (limited && binary->size() > column.length)
        context.fail("binary data of " + std::to_string(binary->size()) + " bytes is longer than the column's " +
                     std::to_string(column.length));
    out.insert(out.end(), binary->begin(), binary->end());
}

// The stored form of a value of a fixed-size type, written to `to`.
void storeFixed(const FieldContext &context, const Column &column, const Value &value, std::uint8_t *to)
{
    // Boolean has no case and ends at the default: Yes/No values live only in the null mask
    // through isPresent.
    switch (column.type()) {
    case ColumnType::Byte:
        return putLittleEndian(to, static_cast<std::uint64_t>(integerOf(context, value, 0, 255)), 1);
    case ColumnType::Integer:
        return putLittleEndian(to, static_cast<std::uint64_t>(integerOf(context, value, INT16_MIN, INT16_MAX)), 2);
    case ColumnType::Long:
        return putLittleEndian(to, static_cast<std::uint64_t>(integerOf(context, value, INT32_MIN, INT32_MAX)), 4);
    case ColumnType::BigInt:
        return putLittleEndian(to, static_cast<std::uint64_t>(integerOf(context, value, INT64_MIN, INT64_MAX)), 8);
    case ColumnType::Single:
        return storeSingle(context, value, to);
    case ColumnType::Double:
        return putLittleEndian(to, std::bit_cast<std::uint64_t>(floatingOf(context, value)), 8);
    case ColumnType::Currency:
        return storeCurrency(context, value, to);
    case ColumnType::Decimal:
        return storeDecimal(context, column, value, to);
    case ColumnType::DateTime: {
        const auto *date = std::get_if<DateTime>(&value);
        // Non-finite days are refused; finite ones are stored as the bit pattern of the double.
        if (date == nullptr || !std::isfinite(date->days))
            context.fail("cannot store " + describe(value) + " in a Date/Time column");
        return putLittleEndian(to, std::bit_cast<std::uint64_t>(date->days), 8);
    }
    case ColumnType::Guid: {
        const auto *guid = std::get_if<Guid>(&value);
        if (guid == nullptr)
            context.fail("cannot store " + describe(value) + " in a Replication ID column");
        // The GUID's bytes are copied in their stored order, filling the 16 bytes fixedStoredSize
        // gives Guid.
        std::copy(guid->bytes.begin(), guid->bytes.end(), to);
        return;
    }
    default:
        context.fail("writing values of type " + std::string(columnTypeName(column.typeCode)) + " is not supported");
    }
}

void appendStored(const FieldContext &context, const Column &column, const Value &value, std::vector<std::uint8_t> &out)
{
    // Fixed-size values go through a buffer large enough for any of them, then only their own size
    // is appended; variable-length types append straight to out.
    if (const std::size_t size = fixedStoredSize(column.type())) {
        std::uint8_t bytes[maxFixedStoredSize];
        storeFixed(context, column, value, bytes);
        out.insert(out.end(), bytes, bytes + size);
        return;
    }
    switch (column.type()) {
    case ColumnType::Text:
        return appendText(context, column, value, true, out);
    case ColumnType::Memo:
        return appendText(context, column, value, false, out);
    case ColumnType::Binary:
        return appendBinary(context, column, value, true, out);
    case ColumnType::Ole:
        return appendBinary(context, column, value, false, out);
    default:
        context.fail("writing values of type " + std::string(columnTypeName(column.typeCode)) + " is not supported");
    }
}

} // namespace

bool isPresent(const TableDef &table, const Column &column, const Value &value)
{
    // The Boolean branch returns before the NOT NULL check, so a null in a Yes/No column is stored
    // as No and never refused.
    if (column.type() == ColumnType::Boolean) {
        if (isNull(value))
            return false;
        if (const auto *flag = std::get_if<bool>(&value))
            return *flag;
        if (const auto *integer = std::get_if<std::int64_t>(&value))
            return *integer != 0;
        FieldContext(table, column).fail("cannot store " + describe(value) + " in a Yes/No column");
    }
    // Any non-null value counts as present here; whether it suits the column is only judged when
    // its bytes are produced.
    if (!isNull(value))
        return true;
    if (!column.isNullable())
        FieldContext(table, column).fail("a value is required (the column is NOT NULL)");
    return false;
}

void appendStoredBytes(const TableDef &table, const Column &column, const Value &value, std::vector<std::uint8_t> &out)
{
    appendStored(FieldContext(table, column), column, value, out);
}

std::size_t fixedStoredSize(ColumnType type)
{
    switch (type) {
    case ColumnType::Byte:
        return 1;
    case ColumnType::Integer:
        return 2;
    case ColumnType::Long:
    case ColumnType::Single:
        return 4;
    case ColumnType::BigInt:
    case ColumnType::Double:
    case ColumnType::Currency:
    case ColumnType::DateTime:
        return 8;
    case ColumnType::Guid:
        return 16;
    case ColumnType::Decimal:
        // A Decimal's stored form is a sign byte and four words, which is exactly
        // maxFixedStoredSize.
        return maxFixedStoredSize;
    default:
        return 0;
    }
}

void storeFixedBytes(const TableDef &table, const Column &column, const Value &value, std::uint8_t *to)
{
    storeFixed(FieldContext(table, column), column, value, to);
}

bool scaleDecimal(const std::string &text, unsigned scale, unsigned precision, bool &negative, std::uint32_t (&words)[4])
{
    std::size_t at = 0;
    negative = false;
    // Accepts an optional sign, digits and at most one point: "5." and ".5" parse, while a second
    // point, an exponent or any other character returns false, as do "" and ".".
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::string whole, fraction;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            (point ? fraction : whole) += c;
        } else {
            return false;
        }
    }
    if (whole.empty() && fraction.empty())
        return false;
    // Round half away from zero at the column's scale.
    const bool roundUp = fraction.size() > scale && fraction[scale] >= '5';
    fraction.resize(scale, '0');
    std::string digits = whole + fraction;
    // Leading zeros are removed; an all-zero number leaves digits empty, the words stay zero and
    // the count below is 0, which always fits.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    words[0] = words[1] = words[2] = words[3] = 0;
    // words[3] is the least significant word; a carry left over after words[0] means the magnitude
    // passed 128 bits.
    auto multiplyAdd = [&words](std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (int i = 3; i >= 0; --i) {
            const std::uint64_t current = std::uint64_t(words[i]) * factor + carry;
            words[i] = static_cast<std::uint32_t>(current);
            carry = current >> 32;
        }
        return carry == 0;
    };
    for (char c : digits)
        if (!multiplyAdd(10, static_cast<std::uint32_t>(c - '0')))
            return false;
    if (roundUp && !multiplyAdd(1, 1))
        return false;
    // Rounding may add a digit (9.99 -> 10.0); count digits of the final magnitude.
    std::uint32_t copy[4] = {words[0], words[1], words[2], words[3]};
    unsigned count = 0;
    while ((copy[0] | copy[1] | copy[2] | copy[3]) != 0) {
        std::uint64_t remainder = 0;
        for (std::uint32_t &word : copy) {
            const std::uint64_t current = remainder << 32 | word;
            word = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        ++count;
    }
    return count <= precision;
}

} // namespace accessdb
