// Access's date functions: DateAdd, DateDiff and DatePart with every interval code, Weekday,
// DateValue, TimeValue, MonthName and WeekdayName.
#pragma once

#include <accessdb/Value.h>

#include <vector>

namespace accessdb::sql {

/// DateAdd(interval, number, date). Months, quarters and years keep the day where the month has
/// it and take the month's last day where it has not (Jan 31 + 1 month is Feb 28 or 29); number
/// is rounded to a whole number. Null in any argument gives Null. Throws accessdb::Error for an
/// unknown interval or a result outside the years 100 to 9999.
Value dateAdd(const std::vector<Value> &args);

/// DateDiff(interval, date1, date2 [, firstdayofweek [, firstweekofyear]]): the number of
/// interval boundaries crossed from date1 to date2 ("w": whole weeks, "ww": first days of the
/// week crossed).
Value dateDiff(const std::vector<Value> &args);

/// DatePart(interval, date [, firstdayofweek [, firstweekofyear]]).
Value datePart(const std::vector<Value> &args);

/// Weekday(date [, firstdayofweek]): 1 for the first day of the week.
Value weekday(const std::vector<Value> &args);

/// DateValue(date): the date without its time; TimeValue(date): the time on day 0.
Value dateValue(const std::vector<Value> &args);
Value timeValue(const std::vector<Value> &args);

/// MonthName(month [, abbreviate]) and WeekdayName(weekday [, abbreviate [, firstdayofweek]]),
/// in English.
Value monthNameOf(const std::vector<Value> &args);
Value weekdayNameOf(const std::vector<Value> &args);

} // namespace accessdb::sql
