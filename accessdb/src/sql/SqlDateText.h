// Date/Time values from and to text, the way the Access driver reads and writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace accessdb::sql {

/// Access's day number (days since 1899-12-30) of a calendar date; nullopt when the date does
/// not exist or lies outside the years 100 to 9999 that Access can hold.
std::optional<double> dayNumber(int year, int month, int day);

/// The Date/Time value of a text in one of the forms the driver accepts: ISO
/// "2024-03-31[ T]13:05[:07[.250]]", US "3/31/2024", "3-31-24", day-month-name "31-Mar-2024",
/// "31 March 2024", month-name first "March 31, 2024" / "Mar 31 2024", each optionally followed by
/// a time "1:05[:07] [AM|PM]"; a time alone is on day 0 (1899-12-30). Two-digit years 00-29 are
/// 2000-2029, 30-99 1930-1999. nullopt when the text is not a date.
std::optional<double> parseDateText(std::string_view text);

/// Calendar parts of a Date/Time value.
struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    int weekday = 1; ///< 1 Sunday .. 7 Saturday, as Access's Weekday()
};

/// The parts of an Access day number, with the time rounded to the second.
DateParts dateParts(double days);

/// English month names: "January".."December".
std::string_view monthName(int month);

} // namespace accessdb::sql
