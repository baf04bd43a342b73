/*
 * Parses decimal text into a 128-bit integer mantissa with a power-of-ten scale, does exact +, -
 * and * and three-way comparison in that form, and prints results back as plain decimal text.
 * scaledOf turns whole numbers, Yes/No and Decimal values into Scaled. align raises the smaller
 * scale so two mantissas can be added, subtracted or compared directly, and textOf trims fraction
 * zeros on output. Each step that could overflow 128 bits gives nullopt, so the caller falls back
 * to floating point. plainDecimalText works on strings alone and rewrites literals with exponents
 * into plain digits without going through Scaled.
 */
#include "SqlExactDecimal.h"

#include <charconv>
#include <cstdint>

namespace accessdb::sql {

namespace {

// 38 decimal digits fit in 127 bits: every Decimal (28 digits) and Currency (19) value, and
// the product of two Currency values.
__extension__ typedef __int128 Wide;
// Upper limit on the significant digits parseScaled accepts; leading zeros are not counted, so
// "000123" has three.
constexpr std::size_t maxDigits = 38;
// Plain texts longer than this stand for no value an exact column could hold.
constexpr std::size_t maxPlainLength = 80;

// A decimal as an integer plus a count of fraction digits: 12.50 is mantissa 1250, scale 2. Values
// with different scales must be aligned before their mantissas are added or compared.
struct Scaled {
    Wide mantissa = 0; ///< the value times 10^scale
    int scale = 0;
};

// Reads an optional sign, digits and at most one point. A second point, an exponent or any other
// character gives nullopt, and so does text with no digit at all. Each digit after the point adds
// one to scale, so "-0.25" yields mantissa -25, scale 2. Zeros after the point are kept, so "1.0"
// is 10 with scale 1.
std::optional<Scaled> parseScaled(std::string_view text)
{
    Scaled out;
    bool negative = false;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    bool point = false, digits = false;
    std::size_t significant = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        digits = true;
        // Significant digits start at the first non-zero digit; zeros after that point count.
        if (out.mantissa != 0 || c != '0')
            ++significant;
        if (significant > maxDigits)
            return std::nullopt;
        out.mantissa = out.mantissa * 10 + (c - '0');
        out.scale += point;
    }
    if (!digits)
        return std::nullopt;
    if (negative)
        out.mantissa = -out.mantissa;
    return out;
}

// True becomes -1 and false 0. Doubles, text and other kinds give nullopt, so the caller never
// treats them as exact.
std::optional<Scaled> scaledOf(const Value &value)
{
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return Scaled{*i, 0};
    if (const auto *b = std::get_if<bool>(&value))
        return Scaled{*b ? -1 : 0, 0};
    if (const auto *d = std::get_if<Decimal>(&value))
        return parseScaled(d->text);
    return std::nullopt;
}

// Multiplies by 10 once per missing step and fails on overflow. A scale already at or above the
// target leaves s unchanged.
bool raiseScale(Scaled &s, int scale)
{
    for (; s.scale < scale; ++s.scale) {
        if (__builtin_mul_overflow(s.mantissa, Wide{10}, &s.mantissa))
            return false;
    }
    return true;
}

// Only the operand with the smaller scale changes: 1.5 (15, scale 1) against 2.25 (225, scale 2)
// becomes 150 and 225, both scale 2.
bool align(Scaled &a, Scaled &b)
{
    return raiseScale(a, b.scale) && raiseScale(b, a.scale);
}

// Drops zero fraction digits first, then writes the magnitude digit by digit and puts the point
// scale places from the right, padding with zeros when there are too few digits: mantissa 5, scale
// 3 becomes "5", then "0005", then "0.005".
std::string textOf(Scaled s)
{
    while (s.scale > 0 && s.mantissa % 10 == 0) {
        s.mantissa /= 10;
        --s.scale;
    }
    const bool negative = s.mantissa < 0;
    Wide magnitude = negative ? -s.mantissa : s.mantissa;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (s.scale > 0) {
        if (digits.size() <= static_cast<std::size_t>(s.scale))
            digits.insert(0, static_cast<std::size_t>(s.scale) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(s.scale), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

} // namespace

// Rewrites a literal without its exponent. point holds the position of the decimal point counted
// in digits, and the exponent moves it: "1.25e2" gives digits "125" and point 1+2=3, printed as
// "125". Exponents beyond ±80 are refused before the shift, which keeps the zero padding below
// bounded.
std::optional<std::string> plainDecimalText(std::string_view literal)
{
    std::string digits;
    long point = -1;
    std::size_t at = 0;
    const bool negative = at < literal.size() && literal[at] == '-';
    if (at < literal.size() && (literal[at] == '-' || literal[at] == '+'))
        ++at;
    for (; at < literal.size() && literal[at] != 'e' && literal[at] != 'E'; ++at) {
        const char c = literal[at];
        if (c == '.' && point < 0)
            point = static_cast<long>(digits.size());
        else if (c >= '0' && c <= '9')
            digits += c;
        else
            return std::nullopt;
    }
    if (digits.empty())
        return std::nullopt;
    if (point < 0)
        point = static_cast<long>(digits.size());
    if (at < literal.size()) {
        std::string_view exponent = literal.substr(at + 1);
        if (!exponent.empty() && exponent.front() == '+')
            exponent.remove_prefix(1);
        long shift = 0;
        const auto [end, error] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), shift);
        if (exponent.empty() || error != std::errc() || end != exponent.data() + exponent.size()
            || shift > static_cast<long>(maxPlainLength) || shift < -static_cast<long>(maxPlainLength))
            return std::nullopt;
        point += shift;
    }
    // Leading zeros, then trailing zeros of the fraction, carry no value.
    while (!digits.empty() && digits.front() == '0') {
        digits.erase(0, 1);
        // Each leading zero removed moves the point one place left with it, so the value is
        // unchanged.
        --point;
    }
    // Zeros are removed only to the right of the point, so "1500" keeps its zeros while "0.0500"
    // (digits "500", point -1 after the loop above) drops to "5".
    while (!digits.empty() && digits.back() == '0' && static_cast<long>(digits.size()) > point)
        digits.pop_back();
    if (digits.empty())
        return std::string("0");
    std::string text;
    // Three layouts. A point at or before the first digit pads "0." with -point zeros ("0.05" from
    // "5" with point -1). A point past the last digit appends zeros. Otherwise the point goes
    // inside the digits.
    if (point <= 0)
        text = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= static_cast<long>(digits.size()))
        text = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    else
        text = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    // The length limit is checked on the finished text, without its sign.
    if (text.size() > maxPlainLength)
        return std::nullopt;
    return negative ? "-" + text : text;
}

// When neither side is a Decimal this returns nullopt, so plain integer and floating arithmetic
// stay with the caller. Multiplication adds the scales and needs no alignment: 1.5 * 2.25 is 15 *
// 225 = 3375 with scale 3, printed "3.375". Any operator other than +, - or * gives nullopt.
std::optional<Value> exactArithmetic(std::string_view op, const Value &a, const Value &b)
{
    if (!std::holds_alternative<Decimal>(a) && !std::holds_alternative<Decimal>(b))
        return std::nullopt;
    auto x = scaledOf(a);
    auto y = scaledOf(b);
    if (!x || !y)
        return std::nullopt;
    Scaled result;
    if (op == "*") {
        if (__builtin_mul_overflow(x->mantissa, y->mantissa, &result.mantissa))
            return std::nullopt;
        result.scale = x->scale + y->scale;
    } else if (op == "+" || op == "-") {
        if (!align(*x, *y))
            return std::nullopt;
        const bool overflow = op == "+" ? __builtin_add_overflow(x->mantissa, y->mantissa, &result.mantissa)
                                        : __builtin_sub_overflow(x->mantissa, y->mantissa, &result.mantissa);
        if (overflow)
            return std::nullopt;
        // After align, both operands share this scale.
        result.scale = x->scale;
    } else {
        return std::nullopt;
    }
    return Value(Decimal{textOf(result)});
}

// Aligned mantissas order the same way as the values: 2.50 against 2.5 aligns to 250 and 250 and
// returns 0.
std::optional<int> exactCompare(const Value &a, const Value &b)
{
    if (!std::holds_alternative<Decimal>(a) && !std::holds_alternative<Decimal>(b))
        return std::nullopt;
    auto x = scaledOf(a);
    auto y = scaledOf(b);
    if (!x || !y || !align(*x, *y))
        return std::nullopt;
    return x->mantissa < y->mantissa ? -1 : (y->mantissa < x->mantissa ? 1 : 0);
}

// std::from_chars rejects a leading '+', so it is stripped first. If the text still fails to
// parse, number stays 0 and 0 is returned.
double decimalToDouble(const Decimal &decimal)
{
    std::string_view text = decimal.text;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

} // namespace accessdb::sql
