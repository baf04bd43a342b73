/*
 * Implements Access-style Format() for dates and numbers. formatValue picks a branch by the
 * value's kind. Dates, and text that parses as a date, go through namedDateFormat and otherwise
 * formatDatePattern. Numbers go through namedNumberFormat and otherwise formatNumberPattern. The
 * named-format functions report through their known flag whether the name matched, and fixed and
 * groupThousands build the digit text the number formatters share. Dates are handled as day
 * numbers split into parts by dateParts.
 */
#include "SqlFormat.h"

#include "SqlDateText.h"
#include "SqlLexer.h"
#include "SqlValueOps.h"

#include <cmath>
#include <cstdio>

namespace accessdb::sql {

namespace {

// Indexed by weekday - 1, so weekday 1 gives Sunday.
constexpr std::string_view dayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string twoDigits(int n)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    // Case-insensitive match of prefix at position at; the size check keeps substr from running
    // past the end.
    return text.size() - at >= prefix.size() && equalsIgnoreCase(text.substr(at, prefix.size()), prefix);
}

std::size_t runLength(std::string_view text, std::size_t at, char c)
{
    std::size_t n = 0;
    // OR-ing 0x20 lowers ASCII letters, so c must be the lower-case letter; "MMm" counts as a run
    // of 3.
    while (at + n < text.size() && (text[at + n] | 0x20) == c)
        ++n;
    return n;
}

// Walks the pattern left to right and consumes a whole run of one letter at a time, so the run's
// length chooses the form: for the 7th, "d" gives 7, "dd" 07, "ddd" the first three letters of the
// day name and "dddd" the full name. Hours use the 12-hour clock whenever AM/PM, am/pm or A/P
// appears anywhere in the pattern, not only right after the hour.
std::string formatDatePattern(double days, std::string_view pattern)
{
    const DateParts p = dateParts(days);
    // Hours 0 and 12 both show as 12 on a 12-hour clock; hour 13 shows as 1.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    const bool twelveHour = pattern.find("AM/PM") != std::string_view::npos
        || pattern.find("am/pm") != std::string_view::npos || pattern.find("A/P") != std::string_view::npos;
    std::string out;
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        const char lower = static_cast<char>(c | 0x20);
        if (startsWithIgnoreCase(pattern, i, "AM/PM")) {
            // The case of the first letter in the pattern picks AM/PM or am/pm for the output.
            const bool upper = pattern[i] == 'A';
            out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (c == '"') {
            const std::size_t end = pattern.find('"', i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            out += pattern.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
            i = end == std::string_view::npos ? pattern.size() : end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        const std::size_t n = runLength(pattern, i, lower);
        switch (lower) {
        case 'y':
            // "yy" gives the last two digits; three or more y give the full year.
            out += n >= 3 ? std::to_string(p.year) : twoDigits(p.year % 100);
            break;
        case 'q':
            // The whole q run is consumed but the quarter is printed once: month 5 gives (4/3)+1 =
            // 2.
            out += std::to_string((p.month - 1) / 3 + 1);
            break;
        case 'm':
            // afterHour is true only when the last letter run was h. Quotes, backslashes and other
            // literals continue without resetting it, so in "h:mm" the mm are minutes. Four or
            // more m give the month name.
            if (afterHour && n <= 2)
                out += n == 2 ? twoDigits(p.minute) : std::to_string(p.minute);
            else if (n >= 4)
                out += monthName(p.month);
            else if (n == 3)
                out += monthName(p.month).substr(0, 3);
            else
                out += n == 2 ? twoDigits(p.month) : std::to_string(p.month);
            break;
        case 'd':
            if (n >= 4)
                out += dayNames[p.weekday - 1];
            else if (n == 3)
                out += dayNames[p.weekday - 1].substr(0, 3);
            else
                out += n == 2 ? twoDigits(p.day) : std::to_string(p.day);
            break;
        case 'h': {
            const int hour = twelveHour ? hour12 : p.hour;
            out += n >= 2 ? twoDigits(hour) : std::to_string(hour);
            break;
        }
        case 'n':
            out += n >= 2 ? twoDigits(p.minute) : std::to_string(p.minute);
            break;
        case 's':
            out += n >= 2 ? twoDigits(p.second) : std::to_string(p.second);
            break;
        // Any other character is copied one at a time, and the continue leaves afterHour as it
        // was.
        default:
            out += c;
            i += 1;
            continue;
        }
        // Every letter run, including y, d or s, clears afterHour unless the run was h.
        afterHour = lower == 'h';
        i += n;
    }
    return out;
}

// known tells the caller whether name matched; when it is false, formatValue uses the name as a
// pattern instead.
std::string namedDateFormat(double days, std::string_view name, bool &known)
{
    known = true;
    if (equalsIgnoreCase(name, "General Date")) {
        // General Date shows the time only when the value has a fraction, and shows only the time
        // when the whole-day part is 0.
        const bool hasTime = days != std::trunc(days);
        if (std::trunc(days) == 0 && hasTime)
            return formatDatePattern(days, "h:nn:ss AM/PM");
        return formatDatePattern(days, hasTime ? "m/d/yyyy h:nn:ss AM/PM" : "m/d/yyyy");
    }
    if (equalsIgnoreCase(name, "Long Date"))
        return formatDatePattern(days, "dddd, mmmm d, yyyy");
    if (equalsIgnoreCase(name, "Medium Date"))
        return formatDatePattern(days, "dd-mmm-yy");
    if (equalsIgnoreCase(name, "Short Date"))
        return formatDatePattern(days, "m/d/yyyy");
    if (equalsIgnoreCase(name, "Long Time"))
        return formatDatePattern(days, "h:nn:ss AM/PM");
    if (equalsIgnoreCase(name, "Medium Time"))
        return formatDatePattern(days, "hh:nn AM/PM");
    if (equalsIgnoreCase(name, "Short Time"))
        return formatDatePattern(days, "hh:nn");
    known = false;
    return {};
}

// A comma goes before each digit that starts a group of three counted from the right: "1234567"
// has n 7, so commas go before index 1 and index 4, giving "1,234,567".
std::string groupThousands(const std::string &digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed-point text of |number| with the decimals, the integer part padded to minDigits.
std::string fixed(double number, int decimals, std::size_t minDigits, bool grouped)
{
    char buffer[400];
    // The sign is dropped here; callers add "-" or parentheses.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(number));
    std::string text = buffer;
    const std::size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot);
    // With no 0 in the whole part, a zero whole part vanishes: 0.5 under "#.00" gives ".50".
    if (whole == "0" && minDigits == 0)
        whole.clear();
    while (whole.size() < minDigits)
        whole.insert(0, "0");
    return (grouped ? groupThousands(whole) : whole) + fraction;
}

// decimals counts every 0 and # after the first point, and zeros counts the 0 placeholders before
// it. For 1234.5 under "#,##0.0#" there are two decimals and one zero, grouped, so fixed gives
// "1,234.50"; the one # then drops a trailing 0, giving "1,234.5".
std::string formatNumberPattern(double number, std::string_view pattern)
{
    // Only the first section (positive numbers) is used; a negative number takes a leading "-".
    const std::size_t semicolon = pattern.find(';');
    if (semicolon != std::string_view::npos)
        pattern = pattern.substr(0, semicolon);
    const bool percent = pattern.find('%') != std::string_view::npos;
    // Scaling happens before any rounding: 0.256 under "0%" becomes 25.6, then "26", with the
    // literal % kept as suffix.
    if (percent)
        number *= 100;
    const std::size_t dot = pattern.find('.');
    const std::string_view wholePart = pattern.substr(0, dot);
    int decimals = 0;
    if (dot != std::string_view::npos) {
        for (char c : pattern.substr(dot + 1))
            decimals += (c == '0' || c == '#');
    }
    std::size_t zeros = 0;
    for (char c : wholePart)
        zeros += c == '0';
    const bool grouped = wholePart.find(',') != std::string_view::npos;
    std::string digits = fixed(number, decimals, zeros, grouped);
    // Optional decimals (#) drop trailing zeros.
    if (dot != std::string_view::npos) {
        int optional = 0;
        for (char c : pattern.substr(dot + 1))
            optional += c == '#';
        // At most one zero per # is removed, and only from the end, so digits required by 0
        // placeholders stay.
        while (optional-- > 0 && !digits.empty() && digits.back() == '0')
            digits.pop_back();
        // The point is removed only when the fraction had no 0 placeholder.
        if (!digits.empty() && digits.back() == '.' && pattern.substr(dot + 1).find('0') == std::string_view::npos)
            digits.pop_back();
    }
    // Literal text before the first and after the last digit placeholder stays where it is.
    const std::size_t first = pattern.find_first_of("0#.,");
    const std::size_t last = pattern.find_last_of("0#.,");
    // With no placeholder at all, the whole pattern is kept as the prefix.
    std::string prefix(first == std::string_view::npos ? pattern : pattern.substr(0, first));
    std::string suffix(last == std::string_view::npos ? "" : pattern.substr(last + 1));
    // The sign is shown only when some non-zero digit remains: -0.001 under "0" prints "0", not
    // "-0".
    const bool negative = number < 0 && digits.find_first_not_of("0.,") != std::string::npos;
    return (negative ? "-" : "") + prefix + digits + suffix;
}

std::string namedNumberFormat(double number, std::string_view name, bool &known)
{
    known = true;
    if (equalsIgnoreCase(name, "General Number"))
        return toText(number);
    // Negative currency uses parentheses instead of a sign: -5 gives "($5.00)".
    if (equalsIgnoreCase(name, "Currency")) {
        const std::string text = "$" + fixed(number, 2, 1, true);
        return number < 0 ? "(" + text + ")" : text;
    }
    if (equalsIgnoreCase(name, "Fixed"))
        return (number < 0 ? "-" : "") + fixed(number, 2, 1, false);
    if (equalsIgnoreCase(name, "Standard"))
        return (number < 0 ? "-" : "") + fixed(number, 2, 1, true);
    if (equalsIgnoreCase(name, "Percent"))
        return (number < 0 ? "-" : "") + fixed(number * 100, 2, 1, false) + "%";
    if (equalsIgnoreCase(name, "Scientific")) {
        char buffer[64];
        // Two digits after the point in E notation: 1234 gives "1.23E+03".
        std::snprintf(buffer, sizeof buffer, "%.2E", number);
        return buffer;
    }
    if (equalsIgnoreCase(name, "Yes/No"))
        return number != 0 ? "Yes" : "No";
    if (equalsIgnoreCase(name, "True/False"))
        return number != 0 ? "True" : "False";
    if (equalsIgnoreCase(name, "On/Off"))
        return number != 0 ? "On" : "Off";
    known = false;
    return {};
}

} // namespace

// The order of checks matters: real dates come first, then numeric values, then text that parses
// as a date, then anything else toNumber converts, and finally plain text. An unknown format name
// falls through to the pattern formatter of the chosen branch, so a name like "xyz" is used as a
// pattern.
std::string formatValue(const Value &value, std::string_view format)
{
    if (isNull(value))
        return {};
    if (format.empty())
        return toText(value);
    bool known = false;
    if (const auto *date = std::get_if<DateTime>(&value)) {
        std::string text = namedDateFormat(date->days, format, known);
        return known ? text : formatDatePattern(date->days, format);
    }
    if (const auto number = isNumeric(value) ? toNumber(value) : std::nullopt) {
        std::string text = namedNumberFormat(*number, format, known);
        return known ? text : formatNumberPattern(*number, format);
    }
    // Text that reads as a date takes date formats, as in Access.
    if (const auto days = isText(value) ? parseDateText(std::get<std::string>(value)) : std::nullopt) {
        std::string text = namedDateFormat(*days, format, known);
        return known ? text : formatDatePattern(*days, format);
    }
    if (const auto number = toNumber(value)) {
        std::string text = namedNumberFormat(*number, format, known);
        return known ? text : formatNumberPattern(*number, format);
    }
    return toText(value);
}

} // namespace accessdb::sql
