/*
 * Holds the built-in SQL function table, mapping each upper-case name to its allowed argument
 * counts and a callable over already evaluated argument values. isKnownFunction checks a name and
 * count against the table and also accepts IIF, SWITCH and CHOOSE, which have no entry;
 * callFunction looks a name up and calls its entry. Most entries go through nullOr, so a Null
 * first argument yields Null. The helpers number, whole and dateOf convert arguments or throw
 * Error naming the function. The table is built once, on first use, as a function-local static.
 */
#include "SqlFunctions.h"

#include "SqlDateFunctions.h"
#include "SqlDateText.h"
#include "SqlFormat.h"
#include "SqlLexer.h"
#include "SqlTextFunctions.h"
#include "SqlUtf8.h"
#include "SqlValueOps.h"

#include <accessdb/Error.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <map>

namespace accessdb::sql {

namespace {

using Args = std::vector<Value>;

// Throws with the function name and the argument's text, so messages read like: Mid: invalid
// argument "0".
[[noreturn]] void invalid(std::string_view function, const Value &argument)
{
    throw Error(std::string(function) + ": invalid argument \"" + toText(argument) + "\"");
}

double number(std::string_view function, const Value &value)
{
    const auto n = toNumber(value);
    if (!n)
        invalid(function, value);
    return *n;
}

// nearbyint uses the current rounding mode, which is round-to-nearest-even by default: 2.5 gives 2
// and 3.5 gives 4. The range check is written negated so NaN fails it too, and ±9.2e18 stays
// inside the int64 range for the cast.
std::int64_t whole(std::string_view function, const Value &value)
{
    const double n = number(function, value);
    // Access rounds half to even when it converts to whole numbers.
    const double rounded = std::nearbyint(n);
    if (!(rounded >= -9.2e18 && rounded <= 9.2e18))
        invalid(function, value);
    return static_cast<std::int64_t>(rounded);
}

bool anyNull(const Args &args)
{
    for (const Value &v : args) {
        if (isNull(v))
            return true;
    }
    return false;
}

// Today's day number plus the fraction of the day elapsed in local time: 18:00:00 adds 64800 /
// 86400 = 0.75.
double localNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    const double day = *dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

double dateOf(std::string_view function, const Value &value)
{
    const auto days = toDateNumber(value);
    if (!days)
        invalid(function, value);
    return *days;
}

// Rounds first, then checks the range: CByte(255.5) rounds to 256 and overflows, and CInt(40000)
// overflows. Results are returned as int64 values.
Value withinLong(std::string_view function, const Value &value, double low, double high)
{
    const std::int64_t n = whole(function, value);
    if (n < low || n > high)
        throw Error(std::string(function) + ": overflow converting \"" + toText(value) + "\"");
    return n;
}

// start counts characters, not bytes. offsets maps it to a byte position for find, and the match
// is mapped back by counting the characters before it. Matching is case-insensitive because
// foldCase is applied to both strings. InStr(4, "abcabc", "c") gives 6. An empty search returns
// start, since find of an empty string returns its start position.
Value inStr(const Args &args)
{
    // InStr([start,] text, search)
    const bool hasStart = args.size() == 3;
    if (anyNull(args))
        return {};
    const std::int64_t start = hasStart ? whole("InStr", args[0]) : 1;
    if (start < 1)
        invalid("InStr", args[0]);
    const std::string text = foldCase(toText(args[hasStart ? 1 : 0]));
    const std::string search = foldCase(toText(args[hasStart ? 2 : 1]));
    const auto offsets = characterOffsets(text);
    // A start beyond the last character gives 0 without searching.
    if (static_cast<std::size_t>(start) > offsets.size() - 1)
        return std::int64_t{0};
    const std::size_t found = text.find(search, offsets[static_cast<std::size_t>(start - 1)]);
    if (found == std::string::npos)
        return std::int64_t{0};
    return static_cast<std::int64_t>(characterCount(std::string_view(text).substr(0, found)) + 1);
}

// Only the space character is trimmed; tabs and other whitespace stay.
Value trimmed(const Value &value, bool left, bool right)
{
    if (isNull(value))
        return {};
    std::string text = toText(value);
    std::size_t first = 0, last = text.size();
    while (left && first < last && text[first] == ' ')
        ++first;
    while (right && last > first && text[last - 1] == ' ')
        --last;
    return text.substr(first, last - first);
}

// places may be negative: Round(1250, -2) uses scale 0.01, rounds 12.5 to 12 and returns 1200 as a
// double. With no places, the result is returned as a whole number when it fits.
Value round(const Args &args)
{
    if (isNull(args[0]))
        return {};
    const double places = args.size() > 1 ? static_cast<double>(whole("Round", args[1])) : 0;
    const double scale = std::pow(10.0, places);
    // Banker's rounding, as Access's Round.
    const double result = std::nearbyint(number("Round", args[0]) * scale) / scale;
    if (places == 0 && std::fabs(result) < 9e18)
        return static_cast<std::int64_t>(result);
    return result;
}

// minArgs and maxArgs bound the count isKnownFunction accepts. callFunction does not check them,
// and the entries index their arguments directly, so the count must be checked first.
struct FunctionEntry {
    std::size_t minArgs, maxArgs;
    std::function<Value(const Args &)> call;
};

// Functions whose result is Null when their (first) argument is Null.
Value nullOr(const Args &args, const std::function<Value()> &compute)
{
    // Only the first argument is tested; Null in later arguments reaches the computation, for
    // example Left's count goes through whole.
    return isNull(args[0]) ? Value() : compute();
}

// std::less<> lets find take a string_view without building a std::string. The keys are upper case
// and the lookup is exact, so a name must arrive upper-cased to match.
const std::map<std::string, FunctionEntry, std::less<>> &functions()
{
    static const std::map<std::string, FunctionEntry, std::less<>> table = {
        {"LEN", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(static_cast<std::int64_t>(characterCount(toText(a[0])))); }); }}},
        {"LEFT", {2, 2, [](const Args &a) {
             // A negative count is clamped to 0 and gives an empty string.
             return nullOr(a, [&] { return Value(characterRange(toText(a[0]), 0, static_cast<std::size_t>(std::max<std::int64_t>(0, whole("Left", a[1]))))); });
         }}},
        {"RIGHT", {2, 2, [](const Args &a) {
             return nullOr(a, [&] {
                 const std::string text = toText(a[0]);
                 const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(0, whole("Right", a[1])));
                 // Right("hello", 2) has length 5, start index 3 and count 2, giving "lo"; a count
                 // at or beyond the length returns the whole text.
                 const std::size_t length = characterCount(text);
                 return Value(characterRange(text, count >= length ? 0 : length - count, count));
             });
         }}},
        {"MID", {2, 3, [](const Args &a) {
             return nullOr(a, [&] {
                 const std::int64_t start = whole("Mid", a[1]);
                 if (start < 1)
                     invalid("Mid", a[1]);
                 // A missing or Null length means the rest of the text: Mid("hello", 2, 3) gives
                 // "ell" and Mid("hello", 2) gives "ello".
                 const std::size_t count = a.size() > 2 && !isNull(a[2])
                     ? static_cast<std::size_t>(std::max<std::int64_t>(0, whole("Mid", a[2])))
                     : std::numeric_limits<std::size_t>::max();
                 return Value(characterRange(toText(a[0]), static_cast<std::size_t>(start - 1), count));
             });
         }}},
        {"UCASE", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(changeCase(toText(a[0]), true)); }); }}},
        {"LCASE", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(changeCase(toText(a[0]), false)); }); }}},
        {"TRIM", {1, 1, [](const Args &a) { return trimmed(a[0], true, true); }}},
        {"LTRIM", {1, 1, [](const Args &a) { return trimmed(a[0], true, false); }}},
        {"RTRIM", {1, 1, [](const Args &a) { return trimmed(a[0], false, true); }}},
        {"INSTR", {2, 3, inStr}},
        {"NZ", {1, 2, [](const Args &a) {
             // Nz with a Null value and no replacement returns an empty string, not Null.
             if (!isNull(a[0]))
                 return a[0];
             return a.size() > 1 ? a[1] : Value(std::string());
         }}},
        {"FORMAT", {1, 2, [](const Args &a) {
             // Without a format argument, formatValue receives an empty format and returns the
             // plain text.
             return nullOr(a, [&] { return Value(formatValue(a[0], a.size() > 1 ? toText(a[1]) : std::string())); });
         }}},
        {"NOW", {0, 0, [](const Args &) { return Value(DateTime{localNow()}); }}},
        {"DATE", {0, 0, [](const Args &) { return Value(DateTime{std::trunc(localNow())}); }}},
        {"TIME", {0, 0, [](const Args &) {
             // Time keeps only the fraction of the day, while Date keeps only the whole part.
             const double now = localNow();
             return Value(DateTime{now - std::trunc(now)});
         }}},
        {"YEAR", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::int64_t{dateParts(dateOf("Year", a[0])).year}); }); }}},
        {"MONTH", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::int64_t{dateParts(dateOf("Month", a[0])).month}); }); }}},
        {"DAY", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::int64_t{dateParts(dateOf("Day", a[0])).day}); }); }}},
        {"HOUR", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::int64_t{dateParts(dateOf("Hour", a[0])).hour}); }); }}},
        {"MINUTE", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::int64_t{dateParts(dateOf("Minute", a[0])).minute}); }); }}},
        {"SECOND", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::int64_t{dateParts(dateOf("Second", a[0])).second}); }); }}},
        {"WEEKDAY", {1, 2, weekday}},
        {"DATEADD", {3, 3, dateAdd}},
        {"DATEDIFF", {3, 5, dateDiff}},
        {"DATEPART", {2, 4, datePart}},
        {"DATEVALUE", {1, 1, dateValue}},
        {"TIMEVALUE", {1, 1, timeValue}},
        {"MONTHNAME", {1, 2, monthNameOf}},
        {"WEEKDAYNAME", {1, 3, weekdayNameOf}},
        {"STR", {1, 1, strOf}},
        {"CHR", {1, 1, chrOf}},
        {"CHRW", {1, 1, chrWOf}},
        {"ASC", {1, 1, ascOf}},
        {"ASCW", {1, 1, ascWOf}},
        {"STRING", {2, 2, stringOf}},
        {"STRCOMP", {2, 3, strCompOf}},
        {"STRREVERSE", {1, 1, strReverseOf}},
        {"DATESERIAL", {3, 3, [](const Args &a) {
             // The month is made zero-based so floor division can carry whole years. Month 14 is
             // index 13, which adds one year and leaves February. Month 0 is index -1, giving (-1
             // - 11) / 12 = -1 year and index 11, December. The day is added to the first of that
             // month, so day 0 is the last day of the month before.
             return nullOr(a, [&] {
                 // Months and days beyond their range roll over, as in Access.
                 std::int64_t year = whole("DateSerial", a[0]);
                 std::int64_t month = whole("DateSerial", a[1]) - 1;
                 year += month >= 0 ? month / 12 : (month - 11) / 12;
                 month = ((month % 12) + 12) % 12;
                 const auto first = dayNumber(static_cast<int>(year), static_cast<int>(month + 1), 1);
                 if (!first)
                     invalid("DateSerial", a[0]);
                 return Value(DateTime{*first + static_cast<double>(whole("DateSerial", a[2]) - 1)});
             });
         }}},
        {"CSTR", {1, 1, [](const Args &a) {
             // Unlike the other conversions, CStr raises an error on Null instead of returning
             // Null.
             if (isNull(a[0]))
                 throw Error("CStr: invalid use of Null");
             return Value(toText(a[0]));
         }}},
        {"CLNG", {1, 1, [](const Args &a) { return nullOr(a, [&] { return withinLong("CLng", a[0], -2147483648.0, 2147483647.0); }); }}},
        {"CINT", {1, 1, [](const Args &a) { return nullOr(a, [&] { return withinLong("CInt", a[0], -32768, 32767); }); }}},
        {"CBYTE", {1, 1, [](const Args &a) { return nullOr(a, [&] { return withinLong("CByte", a[0], 0, 255); }); }}},
        {"CDBL", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(number("CDbl", a[0])); }); }}},
        {"CSNG", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(static_cast<float>(number("CSng", a[0]))); }); }}},
        {"CCUR", {1, 1, [](const Args &a) {
             return nullOr(a, [&] {
                 char buffer[64];
                 // Rounds to four decimals in text, and the value keeps those decimals as a
                 // Decimal: 1.23456 gives "1.2346".
                 std::snprintf(buffer, sizeof buffer, "%.4f", number("CCur", a[0]));
                 return Value(Decimal{buffer});
             });
         }}},
        {"CBOOL", {1, 1, [](const Args &a) {
             return nullOr(a, [&] {
                 // True/Yes and False/No are accepted case-insensitively; any other value goes
                 // through number, where non-zero means true.
                 if (const auto *s = std::get_if<std::string>(&a[0])) {
                     if (equalsIgnoreCase(*s, "True") || equalsIgnoreCase(*s, "Yes"))
                         return Value(true);
                     if (equalsIgnoreCase(*s, "False") || equalsIgnoreCase(*s, "No"))
                         return Value(false);
                 }
                 return Value(number("CBool", a[0]) != 0);
             });
         }}},
        {"CDATE", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(DateTime{dateOf("CDate", a[0])}); }); }}},
        {"ABS", {1, 1, [](const Args &a) {
             return nullOr(a, [&] {
                 // Whole numbers stay int64; other values become doubles.
                 if (const auto *i = std::get_if<std::int64_t>(&a[0]))
                     return Value(*i < 0 ? -*i : *i);
                 return Value(std::fabs(number("Abs", a[0])));
             });
         }}},
        {"INT", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::floor(number("Int", a[0]))); }); }}},
        {"FIX", {1, 1, [](const Args &a) { return nullOr(a, [&] { return Value(std::trunc(number("Fix", a[0]))); }); }}},
        {"SGN", {1, 1, [](const Args &a) {
             return nullOr(a, [&] {
                 const double n = number("Sgn", a[0]);
                 return Value(std::int64_t{n > 0 ? 1 : (n < 0 ? -1 : 0)});
             });
         }}},
        {"ROUND", {1, 2, round}},
        {"VAL", {1, 1, [](const Args &a) {
             // Val reads the leading number and ignores the rest; no number gives 0.
             const std::string text = toText(a[0]);
             // strtod stops at the first character that cannot continue a number: "12abc" gives 12
             // and "abc" gives 0.
             return Value(std::strtod(text.c_str(), nullptr));
         }}},
        {"SPACE", {1, 1, [](const Args &a) {
             // Counts are clamped to 0..65535.
             return nullOr(a, [&] { return Value(std::string(static_cast<std::size_t>(std::clamp<std::int64_t>(whole("Space", a[0]), 0, 65535)), ' ')); });
         }}},
        {"REPLACE", {3, 3, [](const Args &a) {
             return nullOr(a, [&] {
                 std::string text = toText(a[0]);
                 const std::string find = toText(a[1]), with = toText(a[2]);
                 if (find.empty())
                     return Value(text);
                 // Found in the folded text, cut from the original: a letter may change its
                 // length in bytes with its case, never its place among the characters.
                 const std::string folded = foldCase(text), foldedFind = foldCase(find);
                 const auto foldedOffsets = characterOffsets(folded), textOffsets = characterOffsets(text);
                 // Maps a byte offset in folded to the byte offset of the same character in text:
                 // lower_bound finds the character index of foldedAt in foldedOffsets, and that
                 // index is read from textOffsets.
                 const auto original = [&](std::size_t foldedAt) {
                     const auto index = std::lower_bound(foldedOffsets.begin(), foldedOffsets.end(), foldedAt) - foldedOffsets.begin();
                     return textOffsets[static_cast<std::size_t>(index)];
                 };
                 std::string out;
                 std::size_t at = 0;
                 // Matches do not overlap and are taken left to right: replacing "aa" in "aaa"
                 // hits only at 0, then resumes at 2, giving the replacement followed by "a".
                 for (std::size_t hit; (hit = folded.find(foldedFind, at)) != std::string::npos; at = hit + foldedFind.size())
                     out += text.substr(original(at), original(hit) - original(at)) + with;
                 return Value(out + text.substr(original(at)));
             });
         }}},
        {"ISNULL", {1, 1, [](const Args &a) { return Value(isNull(a[0])); }}},
        {"ISNUMERIC", {1, 1, [](const Args &a) { return Value(!isNull(a[0]) && toNumber(a[0]).has_value() && !std::holds_alternative<DateTime>(a[0])); }}},
        {"ISDATE", {1, 1, [](const Args &a) { return Value(std::holds_alternative<DateTime>(a[0]) || (isText(a[0]) && parseDateText(std::get<std::string>(a[0])))); }}},
    };
    return table;
}

} // namespace

bool isKnownFunction(std::string_view name, std::size_t argumentCount)
{
    // IIF, SWITCH and CHOOSE have no table entry, so they pass here on their count alone, and
    // callFunction would throw for them. SWITCH takes condition/value pairs, hence an even count
    // of at least 2.
    if (name == "IIF")
        return argumentCount == 3;
    if (name == "SWITCH")
        return argumentCount >= 2 && argumentCount % 2 == 0;
    if (name == "CHOOSE")
        return argumentCount >= 2;
    const auto &table = functions();
    const auto found = table.find(name);
    return found != table.end() && argumentCount >= found->second.minArgs && argumentCount <= found->second.maxArgs;
}

Value callFunction(std::string_view name, const std::vector<Value> &args)
{
    const auto &table = functions();
    const auto found = table.find(name);
    // An unknown name throws rather than returning Null.
    if (found == table.end())
        throw Error("unknown function " + std::string(name));
    return found->second.call(args);
}

} // namespace accessdb::sql
