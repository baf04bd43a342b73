// Conversion between day numbers and calendar dates (proleptic Gregorian).
#pragma once

#include <cstdint>

namespace accessdb {

struct CivilDate {
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;
};

/// The calendar date of a day counted from 1970-01-01 (negative before it).
CivilDate civilFromDays(std::int64_t daysSinceEpoch);

} // namespace accessdb
