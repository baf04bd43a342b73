/*
 * Checks the date-format matchers that propose a format for a column from its sample rows. The
 * table matcher answers only for field names its predicate accepts, and only through the parser
 * its provider returns. The base matcher proposes nothing. The file matcher proposes only formats
 * that can be written back. Every matcher here is built on a TAccessDateFormatParser, and each
 * test compares the results of MatchFormat and GetFormatList.
 */
#include "parse/UDateFormatMatcher.h"
#include "parse/UFileDateFormatMatcher.h"
#include "parse/UTableDateFormatMatcher.h"

#include "QStringPrinter.h"
#include "db/access/UAccessDateFormatParser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DateFormatMatcher, TableMatcherProposesFormatsOnlyForDateFields)
{
    TAccessDateFormatParser parser;
    // Only "Born" passes the name predicate, so the lookup of "Name" below must come back empty
    // even though a parser exists.
    const TTableDateFormatMatcher matcher([](const QString &name) { return name == u"Born"_s; },
                                          [&parser] { return &parser; });
    // Column 1 mixes a date with "N/A"; the expected result shows that the non-date text does not
    // block the match found from the first row.
    const QList<QStringList> rows = {{u"Ann"_s, u"2019-03-07 10:20:30.123"_s},
                                     {u"Bob"_s, u"N/A"_s}};
    // The Access display form of "yyyy-mm-dd hh24:mi:ss.fff".
    EXPECT_EQ(matcher.MatchFormat(u"Born"_s, 1, rows), u"yyyy-mm-dd hh:mi:ss.nnn"_s);
    EXPECT_EQ(matcher.MatchFormat(u"Name"_s, 0, rows), QString());
    EXPECT_EQ(matcher.GetFormatList(), parser.GetFormatList());

    // A provider that returns nullptr turns matching off, even when every name passes the
    // predicate.
    const TTableDateFormatMatcher withoutParser([](const QString &) { return true; },
                                                [] { return nullptr; });
    EXPECT_EQ(withoutParser.MatchFormat(u"Born"_s, 1, rows), QString());
    EXPECT_TRUE(withoutParser.GetFormatList().isEmpty());
}

TEST(DateFormatMatcher, BaseMatcherIsDisabled)
{
    const TDateFormatMatcher matcher;
    EXPECT_EQ(matcher.MatchFormat(u"Born"_s, 0, {{u"2019-03-07"_s}}), QString());
    EXPECT_TRUE(matcher.GetFormatList().isEmpty());
}

TEST(DateFormatMatcher, FileMatcherProposesOnlyWritableFormats)
{
    struct Case
    {
        QString Value;
        QString Expected;
    };
    // Year-month text, spreadsheet serials, a bare fraction and plain words all get an empty
    // proposal, while full dates and date-times get their pattern.
    const Case cases[] = {
        {u"2019-03-07"_s, u"yyyy-mm-dd"_s},
        {u"2019-03-07 10:20:30"_s, u"yyyy-mm-dd hh:mi:ss"_s},
        {u"201903"_s, u""_s},
        {u"43531"_s, u""_s},
        {u"0.5"_s, u""_s},
        {u"soon"_s, u""_s},
    };
    TAccessDateFormatParser parser;
    const TFileDateFormatMatcher matcher(&parser);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Value.toStdString());
        EXPECT_EQ(matcher.MatchFormat(u"Any"_s, 0, {{c.Value}}), c.Expected);
    }
}
