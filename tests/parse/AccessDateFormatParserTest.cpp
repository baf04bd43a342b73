/*
 * Tests the Access date-format parser, whose ConvertDateText rewrites a date text given with a
 * format name into a form its engine can read, or returns it unchanged when it cannot. Most tests
 * share one parser with a US English locale and compare each conversion with the expected text.
 * The cases cover run-together digits and unusual separators becoming year-first text, day-first
 * and two-digit-year forms made unambiguous, zones, fractions, weekdays and the date-time T being
 * removed, month words lower-cased in English, display names and per-record detection, results
 * that do not depend on earlier calls, and month and AM/PM words from other locales.
 */
#include "db/access/UAccessDateFormatParser.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    QString Text;
    QString Format;
    QString Expected;
};

// Runs every case on the same parser in order, so a later case sees whatever an earlier one left;
// SCOPED_TRACE names the case that failed.
void expectConversions(TDateFormatParser &parser, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE((c.Text + u" as "_s + c.Format).toStdString());
        EXPECT_EQ(parser.ConvertDateText(c.Text, c.Format), c.Expected);
    }
}

class AccessDateFormatParserTest : public ::testing::Test
{
protected:
    // A fixed locale keeps month and AM/PM words independent of the machine running the tests.
    void SetUp() override { parser.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    TAccessDateFormatParser parser;
};

} // namespace

TEST_F(AccessDateFormatParserTest, RewritesDatesItsEngineCannotReadAsTheyAre)
{
    // Seven digits do not fit yyyymmdd, so 2019037 comes back unchanged; yyyymm gets day 01; an
    // offset such as +0100 is dropped without shifting the time; month-first dotted text becomes
    // slashes, not year first.
    expectConversions(parser, {
        {u"20190307"_s, u"yyyymmdd"_s, u"2019-03-07"_s},
        {u"2019037"_s, u"yyyymmdd"_s, u"2019037"_s},
        {u"2019.03.07"_s, u"yyyy.mm.dd"_s, u"2019-03-07"_s},
        {u"201903"_s, u"yyyymm"_s, u"2019-03-01"_s},
        {u"2019:03:07"_s, u"yyyy:mm:dd"_s, u"2019-03-07"_s},
        {u"20190307102030"_s, u"yyyymmddhh24miss"_s, u"2019-03-07 10:20:30"_s},
        {u"20190307 10:20:30"_s, u"yyyymmdd hh24:mi:ss"_s, u"2019-03-07 10:20:30"_s},
        {u"2019_03_07_10:20:30"_s, u"yyyy_mm_dd_hh24:mi:ss"_s, u"2019-03-07 10:20:30"_s},
        {u"2019_03_07 10:20:30"_s, u"yyyy_mm_dd hh24:mi:ss"_s, u"2019-03-07 10:20:30"_s},
        {u"2019_03_07 10_20_30"_s, u"yyyy_mm_dd hh24_mi_ss"_s, u"2019-03-07 10:20:30"_s},
        {u"2019:03:07 10:20:30"_s, u"yyyy:mm:dd hh24:mi:ss"_s, u"2019-03-07 10:20:30"_s},
        {u"2019:03:07 10:20:30+0100"_s, u"yyyy:mm:dd hh24:mi:ssTZR"_s, u"2019-03-07 10:20:30"_s},
        {u"03.07.2019 10.20.30"_s, u"mm.dd.yyyy hh24.mi.ss"_s, u"03/07/2019 10:20:30"_s},
        {u"2019-03-07 10:20:30 UTC"_s, u"yyyy-mm-dd hh24:mi:ss UTC"_s, u"2019-03-07 10:20:30"_s},
    });
}

// Worked numbers: 12 and 19 become 2012 and 2019, 75 becomes 1975, and the one-digit 7/3/19 is
// padded to 2019-03-07; texts with month words keep day, month, year order and only get the month
// lower-cased and the year widened.
TEST_F(AccessDateFormatParserTest, DayFirstAndTwoDigitYearFormsBecomeUnambiguous)
{
    // Day-first digits and two-digit years would be read month first or in the wrong century;
    // they are written year first with four digits.
    expectConversions(parser, {
        {u"07.03.2019"_s, u"dd.mm.yyyy"_s, u"2019-03-07"_s},
        {u"07.03.2019."_s, u"dd.mm.yyyy."_s, u"2019-03-07"_s},
        {u"07.03.2019 10:20:30"_s, u"dd.mm.yyyy hh24:mi:ss"_s, u"2019-03-07 10:20:30"_s},
        {u"07.03.2019. 10:20:30"_s, u"dd.mm.yyyy. hh24:mi:ss"_s, u"2019-03-07 10:20:30"_s},
        {u"07/03/19"_s, u"dd/mm/yy"_s, u"2019-03-07"_s},
        {u"7/3/19"_s, u"dd/mm/yy"_s, u"2019-03-07"_s},
        {u"07.03.12"_s, u"dd.mm.yy"_s, u"2012-03-07"_s},
        {u"07-03-75"_s, u"dd-mm-yy"_s, u"1975-03-07"_s},
        {u"19.03.07"_s, u"yy.mm.dd"_s, u"2019-03-07"_s},
        {u"19/03/07"_s, u"yy/mm/dd"_s, u"2019-03-07"_s},
        {u"190307"_s, u"yymmdd"_s, u"2019-03-07"_s},
        {u"07 Mar 19"_s, u"dd mon yy"_s, u"07 mar 2019"_s},
        {u"Mar 07, 19"_s, u"mon dd, yy"_s, u"07 mar 2019"_s},
    });
}

// Fractions of 3 to 7 digits, offsets with or without a colon, Z, UTC and GMT are removed and the
// clock time is kept unchanged; weekday words are removed and month words lower-cased. 10:20 PM
// has no date for the format and comes back unchanged, as does empty text.
TEST_F(AccessDateFormatParserTest, CleansZonesFractionsWeekdaysAndSeparators)
{
    expectConversions(parser, {
        {u"2019-03-07T10:20:30.123Z"_s, u"yyyy-mm-ddThh24:mi:ss.fffZ"_s, u"2019-03-07 10:20:30"_s},
        {u"2019-03-07T10:20:30.123"_s, u"yyyy-mm-ddThh24:mi:ss.fff"_s, u"2019-03-07 10:20:30"_s},
        {u"2019-03-07-10.20.30.123456"_s, u"yyyy-mm-dd-hh24.mi.ss.ffffff"_s, u"2019-03-07 10:20:30"_s},
        {u"2019.03.07 10:20:30.123"_s, u"yyyy.mm.dd hh24:mi:ss.fff"_s, u"2019-03-07 10:20:30"_s},
        {u"2019-03-07 10:20:30.1234567 +01:00"_s, u"yyyy-mm-dd hh24:mi:ss.fffffff TZR"_s, u"2019-03-07 10:20:30"_s},
        {u"2019-03-07T10:20:30+05:30"_s, u"yyyy-mm-ddThh24:mi:ssTZR"_s, u"2019-03-07 10:20:30"_s},
        {u"ISODate(\"2019-03-07T10:20:30.123Z\")"_s, u"ISODate"_s, u"2019-03-07 10:20:30"_s},
        // Without a fraction the seconds stay.
        {u"ISODate(\"2019-03-07T10:20:30Z\")"_s, u"ISODate"_s, u"2019-03-07 10:20:30"_s},
        {u"Thu, 07 Mar 2019"_s, u"dy, dd mon yyyy"_s, u"07 mar 2019"_s},
        {u"Tue, 05 Mar 2019 10:20:30 GMT"_s, u"dy, dd mon yyyy hh24:mi:ss TZR"_s, u"05 mar 2019 10:20:30"_s},
        {u"Thu Mar 07 2019 10:20:30 GMT+0100"_s, u"dy mon dd yyyy hh24:mi:ss GMTTZR"_s, u"mar 07 2019 10:20:30"_s},
        {u"Thu Mar 07 10:20:30 +0100 2019"_s, u"dy mon dd hh24:mi:ss TZR yyyy"_s, u"mar 07 2019 10:20:30"_s},
        {u"07/Mar/2019:10:20:30 +0100"_s, u"dd/mon/yyyy:hh24:mi:ss TZR"_s, u"07/mar/2019 10:20:30"_s},
        // A "T" inside a word is no date-time separator.
        {u"07 OCT 2019"_s, u"dd mon yyyy"_s, u"07 OCT 2019"_s},
        // A value without a zone keeps its time under a zone format.
        {u"2019-03-07 10:20:30"_s, u"yyyy-mm-dd hh24:mi:ssTZR"_s, u"2019-03-07 10:20:30"_s},
        {u"10:20 PM"_s, u"mm/dd/yyyy hh:mi:ss AM"_s, u"10:20 PM"_s},
        {u""_s, u"yyyymmdd"_s, u""_s},
    });
}

// A format that asks no clean-up of its own still has a final Z and the T between date and
// time taken out, wherever in the value they stand.
TEST_F(AccessDateFormatParserTest, PlainFormatsLoseOnlyAFinalZAndTheDateTimeT)
{
    // In these cases a T is replaced by a space only where a digit stands on each side (1T2 gives
    // 1 2, but T1, 1T and a trailing T stay), and Arabic-Indic digits count as digits; a fraction
    // and a +01 offset stay because this format asks for no such clean-up.
    const QString format = u"yyyy-mm-dd hh:nn:ss"_s;
    expectConversions(parser, {
        {u"2000-01-01 03:04:05"_s, format, u"2000-01-01 03:04:05"_s},
        {u"2019-03-07T10:20:30Z"_s, format, u"2019-03-07 10:20:30"_s},
        {u"20190307T102030"_s, format, u"20190307 102030"_s},
        {u"12345T7"_s, format, u"12345 7"_s},
        {u"2019-03-07 10:20:3T5"_s, format, u"2019-03-07 10:20:3 5"_s},
        {u"OCT 2019T10"_s, format, u"OCT 2019 10"_s},
        {u"1T2"_s, format, u"1 2"_s},
        {u"T1"_s, format, u"T1"_s},
        {u"1T"_s, format, u"1T"_s},
        {u"2019-03-07 10:20:30T"_s, format, u"2019-03-07 10:20:30T"_s},
        {u"٣T٤"_s, format, u"٣ ٤"_s},
        {u"2019-03-07 10:20:30.123+01"_s, format, u"2019-03-07 10:20:30.123+01"_s},
    });
}

TEST_F(AccessDateFormatParserTest, AcceptsDisplayNamesAndDetectsPerRecord)
{
    // The display name writes hh for hh24, mi for minutes and nnn for fff; the display name is
    // accepted as a format, and its fraction is removed just as with fff.
    EXPECT_EQ(parser.GetDefaultFormat(), u"yyyy-mm-dd hh:mi:ss"_s);
    EXPECT_EQ(parser.GetDisplayFormat(u"yyyy-mm-dd hh24:mi:ss.fff"_s), u"yyyy-mm-dd hh:mi:ss.nnn"_s);
    EXPECT_TRUE(parser.GetFormatList().contains(u"yyyy-mm-dd hh:mi:ss.nnn"_s));
    // Under per-record detection 20190307 is read as yyyymmdd, and 0.5, detected as a spreadsheet
    // time, becomes half a day, 12:00:00.
    expectConversions(parser, {
        {u"2019-03-07 10:20:30.123"_s, u"yyyy-mm-dd hh:mi:ss.nnn"_s, u"2019-03-07 10:20:30"_s},
        {u"20190307"_s, u"detect per record"_s, u"2019-03-07"_s},
        {u"20190307"_s, u"Detect Per Record"_s, u"2019-03-07"_s},
        {u"0.5"_s, u"detect per record"_s, u"12:00:00"_s},
    });
}

// A parser keeps what it worked out for the format it met last; whatever it converted before,
// each value comes out as a fresh parser makes it.
TEST_F(AccessDateFormatParserTest, ConvertsAsAFreshParserWhateverCameBefore)
{
    // The expected texts stay empty because each result is compared with a fresh parser's; the
    // list mixes formats with and without fraction, zone and century work, an impossible 31.02,
    // and repeats its first case at the end.
    const Case cases[] = {
        {u"2000-01-01 03:04:05"_s, u"yyyy-mm-dd hh:nn:ss"_s, {}},
        {u"2000-01-01 03:04"_s, u"yyyy-mm-dd hh:nn:ss"_s, {}},
        {u"07.03.19"_s, u"dd.mm.yy"_s, {}},
        {u"07.03.75"_s, u"dd.mm.yy"_s, {}},
        {u"ISODate(\"2019-03-07T10:20:30.123Z\")"_s, u"ISODate"_s, {}},
        {u"ISODate(\"2019-03-07T10:20:30Z\")"_s, u"ISODate"_s, {}},
        {u"20190307"_s, u"detect per record"_s, {}},
        {u"0.5"_s, u"Detect Per Record"_s, {}},
        {u"Thu, 07 Mar 2019"_s, u"dy, dd mon yyyy"_s, {}},
        {u"OCT 2019T10Z"_s, u"yyyy-mm-dd hh:nn:ss"_s, {}},
        {u"2019-03-07 10:20:30.123"_s, u"yyyy-mm-dd hh:mi:ss.nnn"_s, {}},
        {u"03/07/2019 10:20 PM"_s, u"mm/dd/yyyy hh:mi:ss AM"_s, {}},
        {u"2019-03-07 10:20:30+05:30"_s, u"yyyy-mm-dd hh24:mi:ssTZR"_s, {}},
        {u"31.02.2019"_s, u"dd.mm.yyyy"_s, {}},
        {u"2000-01-01 03:04:05"_s, u"yyyy-mm-dd hh:nn:ss"_s, {}},
    };
    // The second pass starts with whatever the last case of the first pass left in the shared
    // parser.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case &c : cases) {
            SCOPED_TRACE((c.Text + u" as "_s + c.Format).toStdString());
            // A new parser for each case gives the result with nothing converted before it.
            TAccessDateFormatParser fresh;
            fresh.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            EXPECT_EQ(parser.ConvertDateText(c.Text, c.Format), fresh.ConvertDateText(c.Text, c.Format));
        }
    }
}

TEST(AccessDateFormatParser, TranslatesTheUserLocalesWords)
{
    TAccessDateFormatParser parser;
    // German month words, including the abbreviation Okt. with its dot, become lower-case English
    // abbreviations; in Chinese, 下午 becomes PM in the same place.
    parser.SetLocale(QLocale(QLocale::German, QLocale::Germany));
    expectConversions(parser, {
        {u"07 März 2019"_s, u"dd mon yyyy"_s, u"07 mar 2019"_s},
        {u"07 Okt. 19"_s, u"dd mon yy"_s, u"07 oct 2019"_s},
    });
    parser.SetLocale(QLocale(QLocale::Chinese, QLocale::China));
    expectConversions(parser, {
        {u"2019/03/07 下午 10:20:30"_s, u"yyyy/mm/dd AM hh:mi:ss"_s, u"2019/03/07 PM 10:20:30"_s},
    });
}
