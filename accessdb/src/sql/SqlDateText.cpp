#include "SqlDateText.h"

#include "../CivilDate.h"
#include "SqlLexer.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace accessdb::sql {

namespace {

constexpr std::string_view monthNames[] = {"January", "February", "March", "April", "May", "June",
                                           "July", "August", "September", "October", "November", "December"};

// Days since 1970-01-01 of a proleptic Gregorian date (the inverse of civilFromDays).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// A month name or its three-letter abbreviation (Sept too); 0 when the word is none.
int monthOfWord(std::string_view word)
{
    for (int i = 0; i < 12; ++i) {
        const std::string_view full = monthNames[i];
        if (equalsIgnoreCase(word, full) || equalsIgnoreCase(word, full.substr(0, 3)))
            return i + 1;
    }
    return equalsIgnoreCase(word, "Sept") ? 9 : 0;
}

struct Piece {
    enum Kind { Number, Word } kind;
    std::string_view text;
    char separatorAfter = ' ';
};

bool isDigitAt(std::string_view text, std::size_t i)
{
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// ISO's "T" between date and time reads as a blank.
bool isIsoTimeMark(std::string_view text, std::size_t i)
{
    return (text[i] == 'T' || text[i] == 't') && i > 0 && isDigitAt(text, i - 1) && isDigitAt(text, i + 1);
}

// Splits the text into numbers and words; separators are remembered after each piece.
std::optional<std::vector<Piece>> pieces(std::string_view text)
{
    std::vector<Piece> result;
    result.reserve(8); // a date with a time has up to eight pieces: one allocation per text
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t start = i;
        if (isIsoTimeMark(text, i)) {
            ++i; // a blank separator leaves the piece before it as it is
        } else if (std::isdigit(c)) {
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            result.push_back({Piece::Number, text.substr(start, i - start)});
        } else if (std::isalpha(c)) {
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
                ++i;
            result.push_back({Piece::Word, text.substr(start, i - start)});
        } else if (c == ' ' || c == '/' || c == '-' || c == ':' || c == '.' || c == ',' || c == '\t') {
            if (!result.empty() && result.back().separatorAfter == ' ')
                result.back().separatorAfter = static_cast<char>(c);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// The time of day as a fraction of a day; both readers of times compute it the same way.
double dayFraction(int hour, int minute, int second, double milliseconds)
{
    return (hour * 3600 + minute * 60 + second + milliseconds / 1000) / 86400.0;
}

// Before day 0 the time still counts forward from midnight: -1 at 06:00 is stored as -1.25.
double withTime(double date, double time)
{
    return date < 0 ? date - time : date + time;
}

int toInt(std::string_view digits)
{
    int value = 0;
    for (char c : digits.substr(0, 9))
        value = value * 10 + (c - '0');
    return value;
}

int fullYear(std::string_view digits)
{
    const int year = toInt(digits);
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Reads the first "h:mm[:ss[.fff]] [AM|PM]" as a fraction of a day and erases its pieces; 0 when
// there is no time, nullopt when the time is out of range.
std::optional<double> takeTime(std::vector<Piece> &list)
{
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].kind != Piece::Number || list[i].separatorAfter != ':' || list[i + 1].kind != Piece::Number)
            continue;
        std::size_t end = i + 2;
        int hour = toInt(list[i].text);
        const int minute = toInt(list[i + 1].text);
        int second = 0;
        double milliseconds = 0;
        if (list[i + 1].separatorAfter == ':' && end < list.size() && list[end].kind == Piece::Number) {
            second = toInt(list[end].text);
            if (list[end].separatorAfter == '.' && end + 1 < list.size() && list[end + 1].kind == Piece::Number) {
                const std::string_view digits = list[end + 1].text.substr(0, 3);
                milliseconds = toInt(digits) * std::pow(10.0, 3 - static_cast<int>(digits.size()));
                ++end;
            }
            ++end;
        }
        if (end < list.size() && list[end].kind == Piece::Word) {
            const bool am = equalsIgnoreCase(list[end].text, "AM");
            const bool pm = equalsIgnoreCase(list[end].text, "PM");
            if (am || pm) {
                if (hour < 1 || hour > 12)
                    return std::nullopt;
                hour = hour % 12 + (pm ? 12 : 0);
                ++end;
            }
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(end));
        return dayFraction(hour, minute, second, milliseconds);
    }
    return 0.0;
}

std::optional<double> datePart(const std::vector<Piece> &list)
{
    if (list.empty())
        return 0.0;
    if (list.size() != 3)
        return std::nullopt;
    const auto number = [&](std::size_t i) { return list[i].kind == Piece::Number; };
    if (number(0) && number(1) && number(2)) {
        if (list[0].text.size() == 4) // ISO: year first
            return dayNumber(toInt(list[0].text), toInt(list[1].text), toInt(list[2].text));
        return dayNumber(fullYear(list[2].text), toInt(list[0].text), toInt(list[1].text));
    }
    if (!number(0) && number(1) && number(2)) { // March 31, 2024
        const int month = monthOfWord(list[0].text);
        return month ? dayNumber(fullYear(list[2].text), month, toInt(list[1].text)) : std::nullopt;
    }
    if (number(0) && !number(1) && number(2)) { // 31-Mar-2024, 31 March 2024
        const int month = monthOfWord(list[1].text);
        return month ? dayNumber(fullYear(list[2].text), month, toInt(list[0].text)) : std::nullopt;
    }
    return std::nullopt;
}

// "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss" (or with "T"), the forms most programs write, read
// without taking the text apart. Nothing when the text has another form or a part out of range:
// the general reader then decides, so both always agree.
std::optional<double> isoDateTime(std::string_view text)
{
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    const auto digits = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!isDigitAt(text, i))
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const std::optional<double> date = dayNumber(year, month, day);
    if (!date || text.size() == 10)
        return date;
    const char mark = text[10];
    const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    if ((mark != ' ' && mark != 'T' && mark != 't') || text[13] != ':' || text[16] != ':' || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return withTime(*date, dayFraction(hour, minute, second, 0));
}

} // namespace

std::optional<double> dayNumber(int year, int month, int day)
{
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Day 0 of Access is 1899-12-30, day -25569 of the Unix epoch.
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 25569);
}

std::optional<double> parseDateText(std::string_view text)
{
    if (const auto iso = isoDateTime(text))
        return iso;
    auto list = pieces(text);
    if (!list || list->empty())
        return std::nullopt;
    const auto time = takeTime(*list);
    if (!time)
        return std::nullopt;
    const auto date = datePart(*list);
    if (!date)
        return std::nullopt;
    return withTime(*date, *time);
}

DateParts dateParts(double days)
{
    DateParts parts;
    double whole = std::trunc(days);
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days < 0 ? -1 : 1;
    }
    const auto day = static_cast<std::int64_t>(whole);
    const CivilDate civil = civilFromDays(day - 25569);
    parts.year = civil.year;
    parts.month = static_cast<int>(civil.month);
    parts.day = static_cast<int>(civil.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    // Day 0 (1899-12-30) was a Saturday.
    parts.weekday = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
    return parts;
}

std::string_view monthName(int month)
{
    return month >= 1 && month <= 12 ? monthNames[month - 1] : std::string_view();
}

} // namespace accessdb::sql
