/*
 * Exercises TDateFormatParser. ParseDateTime reads date text under a named format into a
 * QDateTime, and ConvertDateText rewrites spreadsheet serials into ISO-style text. The parser also
 * lists its formats and detects a column's format from sample rows. Tests that depend on month
 * names or AM/PM set the locale first. The serial tests show which inputs throw Exception and
 * which are passed on unchanged.
 */
#include "parse/UDateFormatDetector.h"
#include "parse/UDateFormatParser.h"

#include "QStringPrinter.h"
#include "util/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every time part defaults to zero, so at(2019, 3, 7) is midnight of that day.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// One parse input and the QDateTime it must give; the rejection test leaves Expected empty because
// those cases must throw instead.
struct ParseCase
{
    QString Text;
    QString Format;
    QDateTime Expected;
};

} // namespace

TEST(DateFormatParser, ParseDateTimeReadsTheGroupsOfTheFormat)
{
    // Time-only formats land on 1900-01-01, and "24:00:00" rolls over to midnight of the next day.
    // The special names "Excel DateTime", "detect per record" and "ISODate" are accepted as
    // formats alongside the patterns.
    const ParseCase cases[] = {
        {u"2019-03-07 10:20:30"_s, u"yyyy-mm-dd hh24:mi:ss"_s, at(2019, 3, 7, 10, 20, 30)},
        {u"3/7/2019"_s, u"mm/dd/yyyy"_s, at(2019, 3, 7)},
        {u"07 Mar 2019"_s, u"dd mon yyyy"_s, at(2019, 3, 7)},
        {u"07 March 2019"_s, u"dd mon yyyy"_s, at(2019, 3, 7)},
        {u"Mar 07, 2019"_s, u"mon dd, yyyy"_s, at(2019, 3, 7)},
        // 12-hour clock: noon and midnight hours.
        {u"12:30:00 PM"_s, u"hh24:mi:ss AM"_s, at(1900, 1, 1, 12, 30)},
        {u"12:30:00 AM"_s, u"hh24:mi:ss AM"_s, at(1900, 1, 1, 0, 30)},
        {u"1:30:00 PM"_s, u"hh24:mi:ss AM"_s, at(1900, 1, 1, 13, 30)},
        {u"03/07/19 1:30 PM"_s, u"mm/dd/yy hh:mi AM"_s, at(2019, 3, 7, 13, 30)},
        // Two-digit years follow the 1930-2029 window.
        {u"03/07/29"_s, u"mm/dd/yy"_s, at(2029, 3, 7)},
        {u"03/07/75"_s, u"mm/dd/yy"_s, at(1975, 3, 7)},
        {u"750307"_s, u"yymmdd"_s, at(1975, 3, 7)},
        // Fractions are parts of a second whatever their length; ".ff" is not a year.
        {u"2019-03-07 10:20:30.5"_s, u"yyyy-mm-dd hh24:mi:ss.f"_s, at(2019, 3, 7, 10, 20, 30, 500)},
        {u"2019-03-07 10:20:30.25"_s, u"yyyy-mm-dd hh24:mi:ss.ff"_s, at(2019, 3, 7, 10, 20, 30, 250)},
        {u"2019-03-07 10:20:30.1234567"_s, u"yyyy-mm-dd hh24:mi:ss.fffffff"_s, at(2019, 3, 7, 10, 20, 30, 123)},
        // The zone's hour and minute groups do not replace the time.
        {u"2019-03-07 10:20:30+05:45"_s, u"yyyy-mm-dd hh24:mi:ssTZR"_s, at(2019, 3, 7, 10, 20, 30)},
        {u"Thu Mar 07 10:20:30 +0100 2019"_s, u"dy mon dd hh24:mi:ss TZR yyyy"_s, at(2019, 3, 7, 10, 20, 30)},
        {u"2019-03-07 24:00:00"_s, u"yyyy-mm-dd hh24:mi:ss"_s, at(2019, 3, 8)},
        {u"43531.5"_s, u"Excel DateTime"_s, at(2019, 3, 7, 12)},
        {u"20190307"_s, u"detect per record"_s, at(2019, 3, 7)},
        {u"ISODate(\"2019-03-07T10:20:30.123Z\")"_s, u"ISODate"_s, at(2019, 3, 7, 10, 20, 30, 123)},
    };
    TDateFormatParser parser;
    // English month names and AM/PM words are needed for "Mar", "March" and "PM"; the default
    // locale follows the machine, so it is fixed here.
    parser.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const ParseCase &c : cases) {
        // All cases share one loop, so the trace names the failing text and format.
        SCOPED_TRACE((c.Text + u" as "_s + c.Format).toStdString());
        EXPECT_EQ(parser.ParseDateTime(c.Text, c.Format), c.Expected);
    }
}

TEST(DateFormatParser, ParseDateTimeRejectsWhatIsNoDate)
{
    // 2019 is not a leap year, so 2/29/2019 is refused, while 2/29/2020 below parses. Unknown
    // month words, unknown format names and non-numeric serials also throw.
    const ParseCase cases[] = {
        {u"2/30/2019"_s, u"mm/dd/yyyy"_s, {}},
        {u"2/29/2019"_s, u"mm/dd/yyyy"_s, {}},
        {u"07 Foo 2019"_s, u"dd mon yyyy"_s, {}},
        {u"not a date"_s, u"yyyy-mm-dd"_s, {}},
        {u"2019-03-07"_s, u"no such format"_s, {}},
        {u"abc"_s, u"Excel Date"_s, {}},
    };
    TDateFormatParser parser;
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_THROW(parser.ParseDateTime(c.Text, c.Format), Exception);
    }
    EXPECT_EQ(parser.ParseDateTime(u"2/29/2020"_s, u"mm/dd/yyyy"_s), at(2020, 2, 29));
}

TEST(DateFormatParser, ParseDateTimeReadsLocalMonthNames)
{
    TDateFormatParser parser;
    // Under German the full name "März" and the dotted abbreviation "Dez." are both read.
    parser.SetLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(parser.ParseDateTime(u"07 März 2019"_s, u"dd mon yyyy"_s), at(2019, 3, 7));
    EXPECT_EQ(parser.ParseDateTime(u"07 Dez. 2019"_s, u"dd mon yyyy"_s), at(2019, 12, 7));
}

TEST(DateFormatParser, ConvertsSpreadsheetSerials)
{
    struct Case
    {
        QString Text;
        QString Format;
        QString Expected;
    };
    // Serial 43531 is 2019-03-07, and the fraction is the time of day, so .25 gives 06:00 and .5
    // gives 12:00. For -1.25 the whole part gives 1899-12-29, and the fraction still counts
    // forward to 06:00 rather than back to the evening before. Empty text stays empty.
    const Case cases[] = {
        {u"43531"_s, u"Excel Date"_s, u"2019-03-07"_s},
        {u"0.5"_s, u"Excel Time"_s, u"12:00:00"_s},
        {u"0.75"_s, u"Excel Time"_s, u"18:00:00"_s},
        {u"43531.25"_s, u"Excel DateTime"_s, u"2019-03-07 06:00:00"_s},
        {u"43531"_s, u"detect per record"_s, u"2019-03-07"_s},
        {u"61"_s, u"Excel Date"_s, u"1900-03-01"_s},
        // A fraction a hair below a whole day is the next midnight, on the next day.
        {u"43531.99999999999"_s, u"Excel DateTime"_s, u"2019-03-08 00:00:00"_s},
        {u"-1.25"_s, u"Excel DateTime"_s, u"1899-12-29 06:00:00"_s},
        {u""_s, u"Excel Date"_s, u""_s},
        // Not a number: handed on for the destination to reject, never midnight.
        {u"soon"_s, u"Excel Date"_s, u"soon"_s},
    };
    TDateFormatParser parser;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(parser.ConvertDateText(c.Text, c.Format), c.Expected);
    }
}

TEST(DateFormatParser, SerialsReadBothNotationsOfACommaDecimalUser)
{
    // A default-constructed QLocale takes the current default, so this saves it for restoring
    // after the German calls.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDateFormatParser parser;
    const QString withComma = parser.ConvertDateText(u"43531,5"_s, u"Excel DateTime"_s);
    // "." groups thousands for this user, yet a serial "1.5" is one and a half days.
    const QString withPoint = parser.ConvertDateText(u"1.5"_s, u"Excel DateTime"_s);
    // The default is restored before the expectations, so it is back in place even if a check
    // fails and does not leak into later tests.
    QLocale::setDefault(previous);
    EXPECT_EQ(withComma, u"2019-03-07 12:00:00"_s);
    // Serial 1 is 1899-12-31, so 1.5 is noon of that day even though "." groups thousands in
    // German.
    EXPECT_EQ(withPoint, u"1899-12-31 12:00:00"_s);
}

TEST(DateFormatParser, SerialBeyondTheLastDateRaisesTheDateError)
{
    TDateFormatParser parser;
    try {
        // A serial this large gives no valid date; the error message must quote the input text as
        // given.
        parser.ConvertDateText(u"3000000"_s, u"Excel Date"_s);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), u"'3000000' is not a valid date and time"_s);
    }
}

TEST(DateFormatParser, GenericParserLeavesOtherFormatsAlone)
{
    TDateFormatParser parser;
    EXPECT_EQ(parser.ConvertDateText(u"07.03.2019"_s, u"dd.mm.yyyy"_s), u"07.03.2019"_s);
    EXPECT_EQ(parser.GetDefaultFormat(), u"yyyy-mm-dd hh24:mi:ss"_s);
    const QStringList formats = parser.GetFormatList();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.first(), u"Auto Detect"_s);
    // Everything after "Auto Detect" must match the detector's formats in number.
    EXPECT_EQ(formats.mid(1).size(), TDateFormatDetector().Formats().size());
}

TEST(DateFormatParser, DetectColumnTakesTheLastNonEmptyValue)
{
    TDateFormatParser parser;
    // Column 1 holds an ISO date, an empty value, then "07/03/2019". Only the last non-empty value
    // is read, so the result is the month-first form.
    const QList<QStringList> rows = {{u"a"_s, u"2019-03-07"_s}, {u"b"_s, u""_s}, {u"c"_s, u"07/03/2019"_s}};
    EXPECT_EQ(parser.DetectColumn(rows, 1), u"mm/dd/yyyy"_s);
    EXPECT_EQ(parser.DetectColumnOrDefault(rows, 1), u"mm/dd/yyyy"_s);
    // No row has a column 2; an empty row list gives the same marker.
    EXPECT_EQ(parser.DetectColumn(rows, 2), u"CANNOT DETECT"_s);
    EXPECT_EQ(parser.DetectColumn({}, 0), u"CANNOT DETECT"_s);

    const QList<QStringList> unknown = {{u"N/A"_s}, {u""_s}, {u"n/a"_s}};
    // Values that name no date, plain words and a column beyond the rows all fall back to the
    // default format instead of the marker.
    EXPECT_EQ(parser.DetectColumnOrDefault(unknown, 0), parser.GetDefaultFormat());
    EXPECT_EQ(parser.DetectColumnOrDefault({{u"soon"_s}}, 0), parser.GetDefaultFormat());
    EXPECT_EQ(parser.DetectColumnOrDefault(rows, 5), parser.GetDefaultFormat());
}
