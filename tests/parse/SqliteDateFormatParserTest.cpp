/*
 * Tests TSqliteDateFormatParser.ConvertDateText. It rewrites date text read under a named format
 * into year-first text with zero-padded parts and drops zone offsets. Spreadsheet serials go
 * through the generic conversion. Texts it cannot read are returned unchanged rather than raising.
 * The tests also check that earlier calls leave no state behind, that month and AM/PM words follow
 * SetLocale, and which formats KindFormats offers.
 */
#include "db/sqlite/USqliteDateFormatParser.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One input text, the format it is read under, and the text expected back.
struct Case
{
    QString Text;
    QString Format;
    QString Expected;
};

} // namespace

TEST(SqliteDateFormatParser, RebuildsDatesYearFirstWithPaddedParts)
{
    // As traced here, "03/07/75 1:30:05 PM" gives 1975 and hour 13, "9:5:3" is padded to 09:05:03,
    // and surrounding spaces are trimmed. Milliseconds stay, while a "Z" or "+01:00" zone is
    // dropped.
    const Case cases[] = {
        {u"3/7/2019"_s, u"mm/dd/yyyy"_s, u"2019-03-07"_s},
        {u"07.03.2019"_s, u"dd.mm.yyyy"_s, u"2019-03-07"_s},
        {u"07 Mar 2019"_s, u"dd mon yyyy"_s, u"2019-03-07"_s},
        {u"Mar 7, 19"_s, u"mon dd, yy"_s, u"2019-03-07"_s},
        {u"03/07/75 1:30:05 PM"_s, u"mm/dd/yy hh:mi:ss AM"_s, u"1975-03-07 13:30:05"_s},
        {u"2019-03-07T10:20:30.123Z"_s, u"yyyy-mm-ddThh24:mi:ss.fffZ"_s, u"2019-03-07 10:20:30.123"_s},
        {u"2019-03-07 10:20:30+01:00"_s, u"yyyy-mm-dd hh24:mi:ssTZR"_s, u"2019-03-07 10:20:30"_s},
        {u"9:5:3"_s, u"hh24:mi:ss"_s, u"09:05:03"_s},
        {u" 20190307 "_s, u"yyyymmdd"_s, u"2019-03-07"_s},
        {u"20190307"_s, u"detect per record"_s, u"2019-03-07"_s},
        {u"ISODate(\"2019-03-07T10:20:30.123Z\")"_s, u"ISODate"_s, u"2019-03-07 10:20:30.123"_s},
        {u"ISODate(\"2019-03-07\")"_s, u"ISODate"_s, u"2019-03-07"_s},
        // Not rewritten: the month-only form, texts that do not fit, unknown month words.
        {u"201903"_s, u"yyyymm"_s, u"201903"_s},
        {u"not a date"_s, u"mm/dd/yyyy"_s, u"not a date"_s},
        {u"07 Foo 2019"_s, u"dd mon yyyy"_s, u"07 Foo 2019"_s},
        // Spreadsheet serials are converted by the generic step.
        {u"43531"_s, u"Excel Date"_s, u"2019-03-07"_s},
    };
    TSqliteDateFormatParser parser;
    parser.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case &c : cases) {
        SCOPED_TRACE((c.Text + u" as "_s + c.Format).toStdString());
        EXPECT_EQ(parser.ConvertDateText(c.Text, c.Format), c.Expected);
    }
}

// The document-database wrapper makes the parser resolve the format again inside a value; the
// next value under the wrapper must still be read as the wrapper.
TEST(SqliteDateFormatParser, ConvertsAsAFreshParserWhateverCameBefore)
{
    // Expected is left empty: each result is compared with a new parser's result for the same
    // input.
    const Case cases[] = {
        {u"ISODate(\"2019-03-07T10:20:30.123Z\")"_s, u"ISODate"_s, {}},
        {u"ISODate(\"2019-03-07\")"_s, u"ISODate"_s, {}},
        {u"03/07/75 1:30:05 PM"_s, u"mm/dd/yy hh:mi:ss AM"_s, {}},
        {u"03/07/75 1:30 PM"_s, u"mm/dd/yy hh:mi:ss AM"_s, {}},
        {u"Mar 7, 19"_s, u"mon dd, yy"_s, {}},
        {u"20190307"_s, u"detect per record"_s, {}},
        {u"43531.5"_s, u"Excel DateTime"_s, {}},
        {u"ISODate(\"2019-03-07T10:20:30Z\")"_s, u"ISODate"_s, {}},
    };
    TSqliteDateFormatParser parser;
    // Over two passes every case follows every other case at least once, so state left by any
    // earlier call would show up.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case &c : cases) {
            SCOPED_TRACE((c.Text + u" as "_s + c.Format).toStdString());
            // A new parser per case gives the reference result with no earlier calls behind it.
            TSqliteDateFormatParser fresh;
            EXPECT_EQ(parser.ConvertDateText(c.Text, c.Format), fresh.ConvertDateText(c.Text, c.Format));
        }
    }
}

TEST(SqliteDateFormatParser, ReadsLocalAmPmAndMonthWords)
{
    TSqliteDateFormatParser parser;
    // Changing the locale between calls changes which words are read: 下午 and "p. m." as PM, and
    // "févr." as February.
    parser.SetLocale(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(parser.ConvertDateText(u"2019-03-07 下午 1:30:00"_s, u"yyyy-mm-dd AM hh:mi:ss"_s),
              u"2019-03-07 13:30:00"_s);
    parser.SetLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(parser.ConvertDateText(u"03/07/2019 1:30:05 p. m."_s, u"mm/dd/yyyy hh:mi:ss AM"_s),
              u"2019-03-07 13:30:05"_s);
    parser.SetLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(parser.ConvertDateText(u"07 févr. 2019"_s, u"dd mon yyyy"_s), u"2019-02-07"_s);
}

TEST(SqliteDateFormatParser, KindFormatsLeaveOutSerialsAndYearMonth)
{
    TSqliteDateFormatParser parser;
    const QStringList formats = parser.KindFormats();
    EXPECT_TRUE(formats.contains(u"mm/dd/yyyy"_s));
    EXPECT_TRUE(formats.contains(u"ISODate"_s));
    EXPECT_FALSE(formats.contains(u"yyyymm"_s));
    // Every listed format is checked, so any "Excel" entry fails with its own name in the message.
    for (const QString &format : formats)
        EXPECT_FALSE(format.contains(u"Excel"_s)) << format.toStdString();
}
