#include <accessdb/Value.h>

#include "CivilDate.h"

#include <cmath>
#include <cstdio>

namespace accessdb {
namespace {

constexpr std::int64_t msPerDay = 86'400'000;

std::string formatDateTime(const CivilDate &date, std::int64_t secondsOfDay)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02lld:%02lld:%02lld", date.year, date.month,
                  date.day, static_cast<long long>(secondsOfDay / 3600),
                  static_cast<long long>(secondsOfDay / 60 % 60),
                  static_cast<long long>(secondsOfDay % 60));
    return buffer;
}

} // namespace

std::string DateTime::text() const
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return "invalid date";
    // Access keeps the time as the absolute fraction, also before 1899-12-30.
    double whole = std::trunc(days);
    std::int64_t ms = std::llround(std::fabs(days - whole) * msPerDay);
    auto day = static_cast<std::int64_t>(whole);
    if (ms >= msPerDay) {
        ms -= msPerDay;
        ++day;
    }
    // Day 0 of Access is 1899-12-30, which is day -25569 of the Unix epoch.
    std::string text = formatDateTime(civilFromDays(day - 25569), ms / 1000);
    if (ms % 1000) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03lld", static_cast<long long>(ms % 1000));
        text += fraction;
    }
    return text;
}

std::string ExtendedDateTime::text() const
{
    // Day 0 is 0001-01-01, which is day -719162 of the Unix epoch.
    std::string text = formatDateTime(civilFromDays(days - 719162), seconds);
    if (ticks != 0) {
        char fraction[12];
        std::snprintf(fraction, sizeof fraction, ".%07lld", static_cast<long long>(ticks));
        std::string digits = fraction;
        while (digits.size() > 4 && digits.back() == '0')
            digits.pop_back();
        text += digits;
    }
    return text;
}

std::string Guid::text() const
{
    // The first three groups are little-endian integers, the last two plain bytes.
    static constexpr int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "{";
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[order[i]] >> 4];
        text += hex[bytes[order[i]] & 0xF];
    }
    return text + "}";
}

} // namespace accessdb
