/*
 * Converts a text value to the value it stands for in a given column's type. convertText keeps
 * Text and Memo text unchanged and copies Binary and OLE text byte for byte. For every other type
 * it trims white space, turns empty text into Null, and hands the rest to convert, which picks a
 * reader by column type. When a reader gives nothing, convertText throws, quoting the text as it
 * came in, untrimmed.
 */
#include "SqlTextConversion.h"

#include "SqlDateText.h"
#include "SqlLexer.h"
#include "SqlTypeNames.h"

#include <accessdb/Error.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace accessdb::sql {

namespace {

// Printable ASCII other than the blank is no space in any locale.
bool isPlainPrintable(char c)
{
    return c > ' ' && c < 0x7F;
}

// When both ends are already non-blank printable ASCII, the text is returned without scanning.
// Otherwise white space is stripped from both ends, and the cast to unsigned char keeps bytes
// above 0x7F valid arguments for isspace.
std::string_view trim(std::string_view text)
{
    if (!text.empty() && isPlainPrintable(text.front()) && isPlainPrintable(text.back()))
        return text;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::optional<double> readNumber(std::string_view text)
{
    // A leading '+' is dropped because from_chars does not accept one.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed and the result must be finite, so "12abc", "1e999" (out of
    // range) and "inf" all give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A whole number of up to 15 digits with an optional sign, the usual text for a whole-number
// column, read without going through a double (which holds such numbers exactly, so the result
// is the same). Nothing for any other text.
std::optional<std::int64_t> readPlainInteger(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Fifteen digits keep the number below 10^15, well within int64, so the loop cannot overflow.
    // "-42" gives -42, while "4.0" or a 16-digit text falls through to readNumber.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    std::int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return negative ? -number : number;
}

// An exact decimal text: optional sign, digits, optional fraction. Exponents go through double.
std::optional<std::string> readDecimal(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    // A '+' is consumed without being copied; a '-' is kept.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        out += text[i++] == '-' ? "-" : "";
    bool digits = false, dot = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            out += c;
        } else if (c == '.' && !dot) {
            dot = true;
            out += c;
        } else {
            break;
        }
    }
    // Only a sign, digits and at most one point qualify: "-12.50" stays "-12.50" and ".5" stays
    // ".5". "1e3" stops at 'e' and goes through readNumber, giving "1000.0000000000"; "1.2.3" also
    // falls through and fails there.
    if (i == text.size() && digits)
        return out;
    const auto number = readNumber(text);
    if (!number)
        return std::nullopt;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10f", *number);
    return std::string(buffer);
}

std::optional<bool> readBoolean(std::string_view text)
{
    // The words match in any case; after them any number counts, "0" as false and "-1" or "2.5" as
    // true.
    for (std::string_view yes : {"True", "Yes", "On"}) {
        if (equalsIgnoreCase(text, yes))
            return true;
    }
    for (std::string_view no : {"False", "No", "Off"}) {
        if (equalsIgnoreCase(text, no))
            return false;
    }
    if (const auto number = readNumber(text))
        return *number != 0;
    return std::nullopt;
}

std::optional<Guid> readGuid(std::string_view text)
{
    // Only a 38-character text in braces is unwrapped. What remains must be 36 characters with
    // dashes at offsets 8, 13, 18 and 23, leaving exactly 32 hex digits, two per byte.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    std::string hex;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
        } else if (!std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return std::nullopt;
        } else {
            hex += text[i];
        }
    }
    // The first three groups are stored little-endian.
    static constexpr int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    Guid guid;
    for (int i = 0; i < 16; ++i) {
        unsigned byte = 0;
        // Every character was checked as a hex digit above, so each two-digit parse succeeds.
        std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, byte, 16);
        guid.bytes[static_cast<std::size_t>(order[i])] = static_cast<std::uint8_t>(byte);
    }
    return guid;
}

std::optional<Value> convert(std::string_view text, const Column &column)
{
    switch (column.type()) {
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::BigInt: {
        if (const auto whole = readPlainInteger(text))
            return Value(*whole);
        const auto number = readNumber(text);
        // The 9.2e18 bound keeps the rounded value inside int64, whose limit is about 9.22e18.
        // nearbyint follows the current rounding mode, which is ties to even by default, so "2.5"
        // gives 2 and "3.5" gives 4.
        if (!number || std::fabs(*number) > 9.2e18)
            return std::nullopt;
        return Value(static_cast<std::int64_t>(std::nearbyint(*number)));
    }
    case ColumnType::Single:
    case ColumnType::Double: {
        const auto number = readNumber(text);
        return number ? std::optional<Value>(*number) : std::nullopt;
    }
    case ColumnType::Currency:
    case ColumnType::Decimal: {
        const auto decimal = readDecimal(text);
        return decimal ? std::optional<Value>(Decimal{*decimal}) : std::nullopt;
    }
    case ColumnType::DateTime: {
        const auto days = parseDateText(text);
        return days ? std::optional<Value>(DateTime{*days}) : std::nullopt;
    }
    case ColumnType::Boolean: {
        const auto flag = readBoolean(text);
        return flag ? std::optional<Value>(*flag) : std::nullopt;
    }
    case ColumnType::Guid: {
        const auto guid = readGuid(text);
        return guid ? std::optional<Value>(*guid) : std::nullopt;
    }
    // Any other type, Complex among them, has no reader, so convertText throws for it.
    default:
        return std::nullopt;
    }
}

} // namespace

Value convertText(std::string_view text, const Column &column, std::string_view table)
{
    switch (column.type()) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return std::string(text);
    case ColumnType::Binary:
    case ColumnType::Ole:
        return Binary(text.begin(), text.end());
    default:
        break;
    }
    const std::string_view trimmed = trim(text);
    if (trimmed.empty())
        return {};
    if (auto value = convert(trimmed, column))
        return std::move(*value);
    throw Error("cannot convert \"" + std::string(text) + "\" to " + typeDescription(column) + " for column "
                + std::string(table) + "." + column.name);
}

} // namespace accessdb::sql
