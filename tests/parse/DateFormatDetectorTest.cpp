/*
 * Tests the date-format detector, which matches a text against a table of named regex patterns and
 * returns the name of the first row in table order that matches, or Cannot Detect. The cases check
 * that surrounding spaces and quotes are ignored, that month words match in any case, that
 * ambiguous day and month read month first, that run-together digits are dates before spreadsheet
 * serials, and that out-of-range fields match no row. A second test checks the table itself: no
 * repeated names and every pattern anchored at its start.
 */
#include "parse/UDateFormatDetector.h"

#include "QStringPrinter.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct DetectCase
{
    QString Text;
    QString Format;
};

} // namespace

TEST(DateFormatDetector, FindsTheFirstFormatInTableOrder)
{
    // 0.5 is read as a spreadsheet time, 43531 as a date and 43531.25 as a date-time, so the
    // fraction alone means time and an integer part means date.
    const DetectCase cases[] = {
        {u""_s, u"Cannot Detect"_s},
        {u"letters only"_s, u"Cannot Detect"_s},
        {u"2019-03-07"_s, u"yyyy-mm-dd"_s},
        {u"\"2019-03-07\""_s, u"yyyy-mm-dd"_s},
        {u"'2019-03-07'"_s, u"yyyy-mm-dd"_s},
        {u"  2019-03-07  "_s, u"yyyy-mm-dd"_s},
        // Upper-casing makes month words of any case match.
        {u"07 mar 2019"_s, u"dd mon yyyy"_s},
        {u"07 MAR 2019"_s, u"dd mon yyyy"_s},
        {u"Mar 07, 2019"_s, u"mon dd, yyyy"_s},
        // Day-month ambiguity reads month first; a day above 12 forces day first.
        {u"03/04/2019"_s, u"mm/dd/yyyy"_s},
        {u"13/04/2019"_s, u"dd/mm/yyyy"_s},
        {u"07.03.2019"_s, u"dd.mm.yyyy"_s},
        {u"07.03.2019."_s, u"dd.mm.yyyy."_s},
        // Run-together digits are dates before they are spreadsheet serials.
        {u"20190307"_s, u"yyyymmdd"_s},
        {u"190307"_s, u"yymmdd"_s},
        {u"201903"_s, u"yyyymm"_s},
        {u"0.5"_s, u"Excel Time"_s},
        {u"43531"_s, u"Excel Date"_s},
        {u"43531.25"_s, u"Excel DateTime"_s},
        {u"10:20:30"_s, u"hh24:mi:ss"_s},
        {u"2019-03-07 10:20:30"_s, u"yyyy-mm-dd hh24:mi:ss"_s},
        {u"2019-03-07 10:20:30.123"_s, u"yyyy-mm-dd hh24:mi:ss.fff"_s},
        {u"2019-03-07T10:20:30.123Z"_s, u"yyyy-mm-ddThh24:mi:ss.fffZ"_s},
        {u"2019-03-07T10:20:30+01:00"_s, u"yyyy-mm-ddThh24:mi:ssTZR"_s},
        {u"2019-03-07 10:20:30 UTC"_s, u"yyyy-mm-dd hh24:mi:ss UTC"_s},
        {u"03/07/2019 1:30:05 PM"_s, u"mm/dd/yyyy hh:mi:ss AM"_s},
        {u"Thu, 07 Mar 2019 10:20:30 +0100"_s, u"dy, dd mon yyyy hh24:mi:ss TZR"_s},
        {u"Thu Mar 07 10:20:30 +0100 2019"_s, u"dy mon dd hh24:mi:ss TZR yyyy"_s},
        {u"07/Mar/2019:10:20:30 +0100"_s, u"dd/mon/yyyy:hh24:mi:ss TZR"_s},
        {u"ISODate(\"2019-03-07T10:20:30Z\")"_s, u"ISODate"_s},
        {u"2019_03_07 10_20_30"_s, u"yyyy_mm_dd hh24_mi_ss"_s},
        // Out-of-range fields fail every pattern.
        {u"2019-13-07"_s, u"Cannot Detect"_s},
        {u"10:61:00"_s, u"Cannot Detect"_s},
    };
    // Detect is called on a const detector, so detection keeps no state between texts.
    const TDateFormatDetector detector;
    for (const DetectCase &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(detector.Detect(c.Text), c.Format);
    }
}

TEST(DateFormatDetector, TableNamesAreUniqueAndPatternsAnchored)
{
    QSet<QString> names;
    for (const TDateFormatPattern &row : TDateFormatDetector::Table()) {
        SCOPED_TRACE(row.FormatName.toStdString());
        EXPECT_FALSE(names.contains(row.FormatName));
        names.insert(row.FormatName);
        // An unanchored pattern could match inside a longer text and claim it ahead of the row
        // that fits the whole text.
        EXPECT_TRUE(row.Pattern.startsWith(u'^'));
    }
}
