/*
 * Implements Access's date functions over Access day numbers, whose whole part is the day and
 * whose fraction is the time. Each public function returns Null for a Null argument and checks its
 * arguments through helpers that throw accessdb::Error naming the function. A stored value before
 * day 0 keeps its time as a forward offset from midnight, so arithmetic converts it to a
 * continuous time line with onTimeLine and converts back with storedFrom. Calendar conversions use
 * dateParts and dayNumber, and the week functions read the optional firstdayofweek and
 * firstweekofyear settings through firstDayOf and firstWeekOf.
 */
#include "SqlDateFunctions.h"

#include "SqlDateText.h"
#include "SqlLexer.h"
#include "SqlValueOps.h"

#include <accessdb/Error.h>

#include <cmath>
#include <string>

namespace accessdb::sql {

namespace {

using Args = std::vector<Value>;

// Starts on Sunday to match the 1 Sunday .. 7 Saturday numbering of DateParts::weekday;
// weekdayNameOf offsets into it by firstdayofweek.
constexpr std::string_view weekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                             "Saturday"};

[[noreturn]] void invalid(std::string_view function, const Value &argument)
{
    throw Error(std::string(function) + ": invalid argument \"" + toText(argument) + "\"");
}

bool anyNull(const Args &args)
{
    for (const Value &v : args) {
        if (isNull(v))
            return true;
    }
    return false;
}

// A value toDateNumber cannot read, or a NaN or infinite result, throws, so callers always receive
// a finite day number.
double dateOf(std::string_view function, const Value &value)
{
    const auto days = toDateNumber(value);
    if (!days || !std::isfinite(*days))
        invalid(function, value);
    return *days;
}

std::int64_t wholeOf(std::string_view function, const Value &value)
{
    const auto n = toNumber(value);
    // The negated comparison also rejects NaN; magnitudes of 2^31 or more throw.
    if (!n || !(std::fabs(*n) < 2147483648.0))
        invalid(function, value);
    // Rounds to the nearest whole number under the default rounding mode, which sends halves to
    // even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(*n));
}

// Access stores a time before day 0 counting forward from that day's midnight (-1.25 is
// 1899-12-29 06:00); on the time line that moment is -0.75. Arithmetic on times works on the
// line, and the result is stored back in Access's form.
double onTimeLine(double stored)
{
    // For example, -1.25 gives trunc -1 plus 0.25, which is -0.75.
    const double day = std::trunc(stored);
    return day + std::fabs(stored - day);
}

double storedFrom(double line)
{
    // Reverses onTimeLine: -0.75 gives day -1 and time 0.25, so the stored value is -1.25; 2.5
    // stays 2.5.
    const double day = std::floor(line);
    const double time = line - day;
    return day < 0 ? day - time : day + time;
}

Value checkedDate(std::string_view function, double stored)
{
    // Day numbers of 0100-01-01 and 9999-12-31.
    const double day = std::trunc(stored);
    // Only the whole day is checked, so a time on the last allowed day still passes.
    if (!(day >= -657434.0 && day <= 2958465.0))
        throw Error(std::string(function) + ": the result lies outside the years 100 to 9999");
    return DateTime{stored};
}

std::string intervalOf(std::string_view function, const Value &value)
{
    // The folded text must equal one of these lower-case codes, and callers compare the returned
    // code against the same strings.
    std::string interval = foldCase(toText(value));
    for (std::string_view known : {"yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s"}) {
        if (interval == known)
            return interval;
    }
    throw Error(std::string(function) + ": unknown interval \"" + toText(value) + "\"");
}

// A firstdayofweek argument: 1 Sunday .. 7 Saturday; 0 (the system's) is Sunday here.
int firstDayOf(std::string_view function, const Args &args, std::size_t at)
{
    // When the argument is absent, the week starts on Sunday (1).
    if (args.size() <= at)
        return 1;
    const std::int64_t day = wholeOf(function, args[at]);
    if (day < 0 || day > 7)
        invalid(function, args[at]);
    return day == 0 ? 1 : static_cast<int>(day);
}

int firstWeekOf(std::string_view function, const Args &args, std::size_t at)
{
    // Rule 1 means the week holding January 1, rule 2 the first week with four days of the year,
    // and rule 3 the first full week; 0 and absence both mean rule 1.
    if (args.size() <= at)
        return 1;
    const std::int64_t rule = wholeOf(function, args[at]);
    if (rule < 0 || rule > 3)
        invalid(function, args[at]);
    return rule == 0 ? 1 : static_cast<int>(rule);
}

double dayOf(double stored)
{
    // Floors on the time line so that a time before day 0 stays on its own day: -1.25 becomes
    // -0.75, which floors to -1.
    return std::floor(onTimeLine(stored));
}

// 1 for the week's first day.
int weekdayFrom(double day, int firstDay)
{
    const int sunday1 = dateParts(day).weekday;
    // For example, a Sunday (sunday1 = 1) with weeks starting on Monday (firstDay = 2) gives (1 -
    // 2 + 7) % 7 + 1 = 7.
    return (sunday1 - firstDay + 7) % 7 + 1;
}

double weekStart(double day, int firstDay)
{
    return day - (weekdayFrom(day, firstDay) - 1);
}

// The first day of week 1 of the year: the week holding January 1, the first with four days of
// the year, or the first wholly in it.
double firstWeekStart(int year, int firstDay, int rule)
{
    const double january1 = *dayNumber(year, 1, 1);
    const double start = weekStart(january1, firstDay);
    const double daysBefore = january1 - start;
    // With rule 2, a start 4 or more days before January 1 leaves at most 3 days of the year in
    // that week. With rule 3, any day before January 1 means the week is not wholly in the year.
    // In both cases week 1 starts a week later.
    if ((rule == 2 && daysBefore >= 4) || (rule == 3 && daysBefore > 0))
        return start + 7;
    return start;
}

std::int64_t weekOfYear(double day, int firstDay, int rule)
{
    int year = dateParts(day).year;
    double start = firstWeekStart(year, firstDay, rule);
    // A day before week 1 of its own year counts in the previous year's weeks; the year > 100 test
    // keeps dayNumber inside its valid range.
    if (day < start && year > 100)
        start = firstWeekStart(--year, firstDay, rule);
    return static_cast<std::int64_t>(std::floor((day - start) / 7)) + 1;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds toward negative infinity, unlike C++ division, which truncates: floorDiv(-7, 12) is
    // -1, while -7 / 12 is 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t secondsOf(double stored)
{
    // Whole seconds on the time line, rounded to the nearest second.
    return std::llround(onTimeLine(stored) * 86400.0);
}

} // namespace

Value dateAdd(const Args &args)
{
    if (anyNull(args))
        return {};
    const std::string interval = intervalOf("DateAdd", args[0]);
    const std::int64_t number = wholeOf("DateAdd", args[1]);
    const double stored = dateOf("DateAdd", args[2]);
    int months = 0;
    if (interval == "yyyy")
        months = 12;
    else if (interval == "q")
        months = 3;
    else if (interval == "m")
        months = 1;
    if (months) {
        const DateParts parts = dateParts(std::trunc(stored));
        // Counts months from year 0 so that adding months is a single sum. For 2024-01-31 plus 1
        // "m", total is 24289, which gives year 2024 and month 2; day 31 and day 30 are then
        // rejected, so the result is Feb 29.
        const std::int64_t total = parts.year * 12LL + (parts.month - 1) + number * months;
        const auto year = static_cast<int>(floorDiv(total, 12));
        const int month = static_cast<int>(total - year * 12LL) + 1;
        if (year < 100 || year > 9999)
            throw Error("DateAdd: the result lies outside the years 100 to 9999");
        int day = parts.day;
        while (!dayNumber(year, month, day)) // the month has fewer days: its last one
            --day;
        // The time is carried over as a forward fraction and applied to the new day the same way
        // storedFrom stores it.
        const double time = std::fabs(stored - std::trunc(stored));
        const double date = *dayNumber(year, month, day);
        return checkedDate("DateAdd", date < 0 ? date - time : date + time);
    }
    // Any interval not tested below, namely "y", "d" and "w", adds whole days, so "w" adds one day
    // per unit.
    double seconds = 86400;
    if (interval == "ww")
        seconds *= 7;
    else if (interval == "h")
        seconds = 3600;
    else if (interval == "n")
        seconds = 60;
    else if (interval == "s")
        seconds = 1;
    return checkedDate("DateAdd", storedFrom(onTimeLine(stored) + static_cast<double>(number) * seconds / 86400.0));
}

Value dateDiff(const Args &args)
{
    // Only the interval and the two dates decide a Null result, and at least three arguments are
    // expected.
    if (anyNull(std::vector<Value>(args.begin(), args.begin() + 3)))
        return {};
    const std::string interval = intervalOf("DateDiff", args[0]);
    const double from = dateOf("DateDiff", args[1]);
    const double to = dateOf("DateDiff", args[2]);
    const int firstDay = firstDayOf("DateDiff", args, 3);
    const DateParts a = dateParts(dayOf(from)), b = dateParts(dayOf(to));
    // Days between calendar days, ignoring the times.
    const auto days = static_cast<std::int64_t>(dayOf(to) - dayOf(from));
    if (interval == "yyyy")
        return std::int64_t{b.year - a.year};
    if (interval == "q")
        return std::int64_t{(b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3)};
    if (interval == "m")
        return std::int64_t{(b.year * 12 + b.month) - (a.year * 12 + a.month)};
    if (interval == "y" || interval == "d")
        return days;
    if (interval == "w")
        return days / 7;
    if (interval == "ww")
        return static_cast<std::int64_t>(weekStart(dayOf(to), firstDay) - weekStart(dayOf(from), firstDay)) / 7;
    const std::int64_t unit = interval == "h" ? 3600 : interval == "n" ? 60 : 1;
    // floorDiv keeps unit boundaries correct before day 0, where truncating division would merge
    // the two sides of zero.
    return floorDiv(secondsOf(to), unit) - floorDiv(secondsOf(from), unit);
}

Value datePart(const Args &args)
{
    // Only the interval and the date decide a Null result.
    if (isNull(args[0]) || isNull(args[1]))
        return {};
    const std::string interval = intervalOf("DatePart", args[0]);
    const double stored = dateOf("DatePart", args[1]);
    const int firstDay = firstDayOf("DatePart", args, 2);
    const int rule = firstWeekOf("DatePart", args, 3);
    // Hours, minutes and seconds come from the stored value rounded to the second; day, taken on
    // the time line, serves the weekday, week and day-of-year counts.
    const DateParts p = dateParts(stored);
    const double day = dayOf(stored);
    if (interval == "yyyy")
        return std::int64_t{p.year};
    if (interval == "q")
        return std::int64_t{(p.month - 1) / 3 + 1};
    if (interval == "m")
        return std::int64_t{p.month};
    if (interval == "y")
        return static_cast<std::int64_t>(day - *dayNumber(p.year, 1, 1)) + 1;
    if (interval == "d")
        return std::int64_t{p.day};
    if (interval == "w")
        return std::int64_t{weekdayFrom(day, firstDay)};
    if (interval == "ww")
        return weekOfYear(day, firstDay, rule);
    if (interval == "h")
        return std::int64_t{p.hour};
    if (interval == "n")
        return std::int64_t{p.minute};
    // Any interval left over here is "s".
    return std::int64_t{p.second};
}

Value weekday(const Args &args)
{
    if (isNull(args[0]))
        return {};
    return std::int64_t{weekdayFrom(dayOf(dateOf("Weekday", args[0])), firstDayOf("Weekday", args, 1))};
}

Value dateValue(const Args &args)
{
    if (isNull(args[0]))
        return {};
    // Adding 0.0 turns the -0.0 that trunc gives for a negative fraction, such as -0.5, into 0.0.
    return DateTime{std::trunc(dateOf("DateValue", args[0])) + 0.0};
}

Value timeValue(const Args &args)
{
    if (isNull(args[0]))
        return {};
    const double stored = dateOf("TimeValue", args[0]);
    // Always a non-negative fraction of a day: a stored -1.25 gives 0.25, which is 06:00.
    return DateTime{std::fabs(stored - std::trunc(stored))};
}

Value monthNameOf(const Args &args)
{
    if (anyNull(args))
        return {};
    const std::int64_t month = wholeOf("MonthName", args[0]);
    if (month < 1 || month > 12)
        invalid("MonthName", args[0]);
    const std::string_view name = monthName(static_cast<int>(month));
    // Abbreviates only when the second argument is true; false or unreadable text keeps the full
    // name.
    const bool abbreviate = args.size() > 1 && truth(args[1]) == true;
    return std::string(abbreviate ? name.substr(0, 3) : name);
}

Value weekdayNameOf(const Args &args)
{
    if (anyNull(args))
        return {};
    const std::int64_t day = wholeOf("WeekdayName", args[0]);
    if (day < 1 || day > 7)
        invalid("WeekdayName", args[0]);
    const int firstDay = firstDayOf("WeekdayName", args, 2);
    // For example, day 1 with weeks starting on Monday (firstDay 2) gives index 1, which is
    // Monday.
    const std::string_view name = weekdayNames[(day - 1 + firstDay - 1) % 7];
    const bool abbreviate = args.size() > 1 && truth(args[1]) == true;
    return std::string(abbreviate ? name.substr(0, 3) : name);
}

} // namespace accessdb::sql
