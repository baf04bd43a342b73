/*
 * Implements VBA-style character functions over Values whose text is UTF-8. Every function except
 * StrReverse returns Null when a required argument is Null; StrReverse throws instead. A numeric
 * argument that is not a number below 2^31 in magnitude, or that is out of the function's range,
 * throws accessdb::Error through invalid. Codes map between Windows-1252 and Unicode through one
 * table for 0x80 to 0x9F; every other code maps to the same code point.
 */
#include "SqlTextFunctions.h"

#include "SqlUtf8.h"
#include "SqlValueOps.h"

#include <accessdb/Error.h>

#include <cmath>
#include <string>

namespace accessdb::sql {

namespace {

using Args = std::vector<Value>;

// Windows-1252 codes 0x80..0x9F; the five codes it leaves unassigned stand for the C1 control
// characters of the same number, as Windows maps them.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t fromWindows1252(int code)
{
    return code >= 0x80 && code <= 0x9F ? windows1252High[code - 0x80] : static_cast<char32_t>(code);
}

// Code points below 0x80 and from 0xA0 to 0xFF are the same in both encodings. Anything else is
// searched for in the table, so the table's first entry gives 0x80, and a character with no entry
// gives '?'.
int toWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (windows1252High[i] == c)
            return 0x80 + i;
    }
    return '?';
}

[[noreturn]] void invalid(std::string_view function, const Value &argument)
{
    throw Error(std::string(function) + ": invalid argument \"" + toText(argument) + "\"");
}

std::int64_t wholeOf(std::string_view function, const Value &value)
{
    const auto n = toNumber(value);
    // The negated comparison also rejects NaN. Magnitudes from 2^31 up are refused, and the rest
    // round to the nearest whole number, 65.5 giving 66.
    if (!n || !(std::fabs(*n) < 2147483648.0))
        invalid(function, value);
    return static_cast<std::int64_t>(std::nearbyint(*n));
}

std::string utf8(char32_t c)
{
    std::string out;
    appendCodePoint(out, c);
    return out;
}

char32_t firstCharacter(std::string_view function, const Value &value)
{
    const std::string text = toText(value);
    if (text.empty())
        throw Error(std::string(function) + ": the text is empty");
    std::size_t at = 0;
    // Decodes only the first UTF-8 character of the value's text.
    return nextCodePoint(text, at);
}

} // namespace

Value strOf(const Args &args)
{
    if (isNull(args[0]))
        return {};
    // A value that is neither a number nor text is returned as its text, without the leading
    // blank.
    if (!isNumeric(args[0]) && !isText(args[0]))
        return toText(args[0]);
    const auto number = toNumber(args[0]);
    if (!number)
        invalid("Str", args[0]);
    // Text arguments are read as a number and formatted again, so their digits follow the number's
    // own text; a Boolean is written as -1 or 0.
    std::string text = isText(args[0]) ? toText(Value(*number)) : toText(args[0]);
    if (std::holds_alternative<bool>(args[0]))
        text = std::get<bool>(args[0]) ? "-1" : "0";
    const bool negative = !text.empty() && text.front() == '-';
    // Drops the zero right before the point: "0.5" becomes " .5" and "-0.25" becomes "-.25". Only
    // a negative result goes without the leading blank.
    if (text.compare(negative ? 1 : 0, 2, "0.") == 0)
        text.erase(negative ? 1 : 0, 1);
    return negative ? text : " " + text;
}

Value chrOf(const Args &args)
{
    if (isNull(args[0]))
        return {};
    const std::int64_t code = wholeOf("Chr", args[0]);
    if (code < 0 || code > 255)
        invalid("Chr", args[0]);
    return utf8(fromWindows1252(static_cast<int>(code)));
}

Value chrWOf(const Args &args)
{
    if (isNull(args[0]))
        return {};
    std::int64_t code = wholeOf("ChrW", args[0]);
    if (code < -32768 || code > 65535)
        invalid("ChrW", args[0]);
    // Negative codes count back from 65536, so -1 gives U+FFFF.
    if (code < 0)
        code += 65536;
    if (code >= 0xD800 && code <= 0xDFFF)
        throw Error("ChrW: " + std::to_string(code) + " is half of a surrogate pair, no character of its own");
    return utf8(static_cast<char32_t>(code));
}

Value ascOf(const Args &args)
{
    if (isNull(args[0]))
        return {};
    return std::int64_t{toWindows1252(firstCharacter("Asc", args[0]))};
}

Value ascWOf(const Args &args)
{
    if (isNull(args[0]))
        return {};
    char32_t c = firstCharacter("AscW", args[0]);
    if (c > 0xFFFF) // the first UTF-16 code unit: the high surrogate
        c = 0xD800 + ((c - 0x10000) >> 10);
    // Units above 32767 wrap negative. U+1F600 yields the high surrogate 0xD83D, which is 55357,
    // returned as -10179.
    const auto unit = static_cast<std::int64_t>(c);
    return unit > 32767 ? unit - 65536 : unit;
}

Value stringOf(const Args &args)
{
    if (isNull(args[0]) || isNull(args[1]))
        return {};
    const std::int64_t count = wholeOf("String", args[0]);
    if (count < 0)
        invalid("String", args[0]);
    // A numeric code is taken modulo 256 and made non-negative, because -1 % 256 is -1 in C++.
    // Adding 256 and reducing again maps -1 to 255 and 300 to 44.
    const std::string character = isText(args[1])
        ? utf8(firstCharacter("String", args[1]))
        : utf8(fromWindows1252(static_cast<int>(((wholeOf("String", args[1]) % 256) + 256) % 256)));
    std::string out;
    out.reserve(character.size() * static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        out += character;
    return out;
}

Value strCompOf(const Args &args)
{
    if (isNull(args[0]) || isNull(args[1]))
        return {};
    // A missing or Null compare argument means mode 1. invalid below can only be reached when
    // args[2] exists.
    const std::int64_t mode = args.size() > 2 && !isNull(args[2]) ? wholeOf("StrComp", args[2]) : 1;
    if (mode < 0 || mode > 2)
        invalid("StrComp", args[2]);
    std::string a = toText(args[0]), b = toText(args[1]);
    if (mode != 0) {
        a = foldCase(a);
        b = foldCase(b);
    }
    // Comparing UTF-8 bytes gives the same order as comparing code points.
    const int order = a.compare(b);
    return std::int64_t{order < 0 ? -1 : (order > 0 ? 1 : 0)};
}

Value strReverseOf(const Args &args)
{
    if (isNull(args[0]))
        throw Error("StrReverse: invalid use of Null");
    const std::string text = toText(args[0]);
    const auto offsets = characterOffsets(text);
    std::string out;
    out.reserve(text.size());
    // Copies the span between each pair of neighbouring offsets, last span first, so multi-byte
    // characters stay whole while their order is reversed.
    for (std::size_t i = offsets.size() - 1; i > 0; --i)
        out.append(text, offsets[i - 1], offsets[i] - offsets[i - 1]);
    return out;
}

} // namespace accessdb::sql
