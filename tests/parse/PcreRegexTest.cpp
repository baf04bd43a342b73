/*
 * Tests TPcreRegex and TPcreMatch, a PCRE wrapper working on QString text. It checks group texts
 * and starts, group counts that stop at the last set group, and UTF-16 offsets. It also checks
 * that broken surrogates give no match, how MatchAll steps past empty matches, and the exception
 * for a bad pattern.
 */
#include "parse/UPcreRegex.h"

#include "QStringPrinter.h"
#include "util/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PcreRegex, ReportsGroupsTheirStartsAndUnsetOptionalGroups)
{
    const TPcreRegex regex(uR"((\d+)-(x)?(\d+)(y)?)"_s);
    const TPcreMatch match = regex.Match(u"ab 12-34 cd"_s);
    ASSERT_TRUE(match.HasMatch());
    EXPECT_EQ(match.Captured(0), u"12-34"_s);
    EXPECT_EQ(match.Captured(1), u"12"_s);
    // Starts are offsets into the whole subject, here just after "ab ".
    EXPECT_EQ(match.CapturedStart(1), 3);
    // Group 2 took no part; group 4 is trailing and unset, so PCRE reports only three groups.
    EXPECT_EQ(match.Captured(2), QString());
    EXPECT_EQ(match.CapturedStart(2), -1);
    EXPECT_EQ(match.Captured(3), u"34"_s);
    EXPECT_EQ(match.GroupCount(), 3);
}

TEST(PcreRegex, WorksOnTextBeyondLatin1AndRefusesBrokenUtf16)
{
    const TPcreRegex regex(uR"(^(\S+)\s+(\d+)$)"_s);
    const TPcreMatch match = regex.Match(u"下午 42"_s);
    ASSERT_TRUE(match.HasMatch());
    EXPECT_EQ(match.Captured(1), u"下午"_s);
    // Offsets count UTF-16 units: the two characters and the space put group 2 at 3.
    EXPECT_EQ(match.CapturedStart(2), 3);

    QString broken = u"x 42"_s;
    broken[0] = QChar(0xD800); // a lone high surrogate
    // Invalid UTF-16 gives no match rather than an exception.
    EXPECT_FALSE(regex.Match(broken).HasMatch());
}

TEST(PcreRegex, MatchAllMovesPastEmptyMatches)
{
    const TPcreRegex regex(u"a*"_s);
    const QList<TPcreMatch> matches = regex.MatchAll(u"baab"_s);
    QStringList texts;
    for (const TPcreMatch &m : matches)
        texts.append(m.Captured(0));
    // After each empty match the search steps one position on. "baab" yields an empty match before
    // "b", then "aa", then empty matches at index 3 and at the end.
    EXPECT_EQ(texts, (QStringList{u""_s, u"aa"_s, u""_s, u""_s}));
}

TEST(PcreRegex, InvalidPatternRaisesWithThePattern)
{
    try {
        TPcreRegex regex(u"(unclosed"_s);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The message must contain the pattern, so a failing pattern can be found from the error
        // text.
        EXPECT_TRUE(e.message().contains(u"(unclosed"_s)) << e.what();
    }
}
