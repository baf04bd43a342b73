/*
 * Checks the text each value type produces against fixed strings. The cases cover day-count
 * date-times rounded to the millisecond, extended date-times with up to seven fraction digits,
 * GUIDs with their byte order, and decimals built from four 32-bit words with a scale and a sign.
 * Each case pairs an input with its expected text, and the input is printed when a case fails.
 */
#include "FieldDecoder.h"

#include <accessdb/Value.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace accessdb;

// Day 0 is 1899-12-30, so 2.0 days plus one second gives 1900-01-01 00:00:01. An extra 0.0004 s
// rounds away to nothing, and a value 0.0001 s before 2000-01-01 rounds up onto that date.
TEST(DateTimeText, FollowsAccessDayCountingAndRounding)
{
    const struct {
        double days;
        const char *text;
    } cases[] = {
        {0.0, "1899-12-30 00:00:00"},
        {1.5, "1899-12-31 12:00:00"},
        {2.0 + 1.0 / 86400, "1900-01-01 00:00:01"},
        {45000.25, "2023-03-15 06:00:00"},
        // Before day 0 the fraction still counts forward from midnight of the whole day.
        {-1.25, "1899-12-29 06:00:00"},
        {-0.5, "1899-12-30 12:00:00"},
        {-657434.0, "0100-01-01 00:00:00"},
        {2958465.0 + 86399.0 / 86400, "9999-12-31 23:59:59"},
        // Milliseconds appear only when present; rounding up to a whole day moves the date.
        {36526.0 + 0.123 / 86400, "2000-01-01 00:00:00.123"},
        {36526.0 + 0.0004 / 86400, "2000-01-01 00:00:00"},
        {36526.0 - 0.0001 / 86400, "2000-01-01 00:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTime{c.days}.text(), c.text) << c.days;
}

TEST(DateTimeText, RefusesValuesNoCalendarHolds)
{
    for (double days : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_EQ(DateTime{days}.text(), "invalid date") << days;
}

// The three fields read as days from 0001-01-01, seconds of the day and 100-ns units. So 3723 s is
// 01:02:03, 1230000 units show as .123 with trailing zeros dropped, and 1 unit shows as .0000001.
TEST(ExtendedDateTimeText, ShowsOnlyTheDigitsOfTheFraction)
{
    const struct {
        ExtendedDateTime value;
        const char *text;
    } cases[] = {
        {{0, 0, 0}, "0001-01-01 00:00:00"},
        {{738885, 3723, 0}, "2024-01-01 01:02:03"},
        {{738885, 0, 1230000}, "2024-01-01 00:00:00.123"},
        {{738885, 0, 1}, "2024-01-01 00:00:00.0000001"},
        {{3652058, 86399, 9999999}, "9999-12-31 23:59:59.9999999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.text(), c.text);
}

// The bytes run 00, 11, ... FF. The first four bytes and the next two pairs come out reversed, and
// the last eight come out in order.
TEST(GuidText, SwapsTheFirstThreeGroups)
{
    Guid guid;
    for (int i = 0; i < 16; ++i)
        guid.bytes[i] = static_cast<std::uint8_t>(i * 0x11);
    EXPECT_EQ(guid.text(), "{33221100-5544-7766-8899-AABBCCDDEEFF}");
}

// The words run most significant first, so {0, 0, 1, 0} is 2^32. The scale places the decimal
// point, so 12 at scale 4 reads 0.0012.
TEST(DecimalText, IsExactAcrossTheWholeRange)
{
    const struct {
        std::uint32_t words[4];
        unsigned scale;
        bool negative;
        const char *text;
    } cases[] = {
        {{0, 0, 0, 0}, 4, false, "0.0000"},
        {{0, 0, 0, 0}, 0, true, "0"}, // negative zero is zero
        {{0, 0, 0, 12}, 4, false, "0.0012"},
        {{0, 0, 0, 123456}, 2, true, "-1234.56"},
        {{0, 0, 1, 0}, 0, false, "4294967296"},
        {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 0, false, "340282366920938463463374607431768211455"},
        {{0x4B3B4CA8, 0x5A86C47A, 0x098A223F, 0xFFFFFFFF}, 10, true, "-9999999999999999999999999999.9999999999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decimalText(c.words, c.scale, c.negative), c.text) << c.text;
}
