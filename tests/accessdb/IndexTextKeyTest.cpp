// Text keys under the "General" sort orders: the properties of Access's text ordering.
#include "index/IndexKeyEncoder.h"
#include "index/IndexKeyError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using accessdb::index::IndexKeyEncoder;
using accessdb::index::IndexKeyError;
using accessdb::index::TextSortOrder;

namespace {

using Key = std::vector<std::uint8_t>;

// Encodes one text column on its own. The direction defaults to ascending.
Key textKey(const std::u16string &text, TextSortOrder order, bool ascending = true)
{
    IndexKeyEncoder e;
    e.addText(text, order, ascending);
    return e.take();
}

// Parameterized over the sort orders, so each TEST_P runs once per order named in
// INSTANTIATE_TEST_SUITE_P.
class TextKey : public testing::TestWithParam<TextSortOrder> {};

} // namespace

TEST_P(TextKey, EquivalentTextsShareOneKey)
{
    struct Case {
        std::u16string a, b;
        const char *why;
    };
    // Equal keys are required for each pair. The last two cases show that only the first 255
    // characters reach the key: 300 x's key like 255, and a difference at character 256 is lost.
    const std::vector<Case> cases = {
        {u"Hello World", u"hELLO wORLD", "case does not count"},
        {u"abc", u"abc   ", "trailing spaces do not count"},
        {u"", u"   ", "spaces alone are empty"},
        {std::u16string(255, u'x'), std::u16string(300, u'x'), "only 255 characters count"},
        {std::u16string(255, u'x') + u"a", std::u16string(255, u'x') + u"b",
         "the 256th character does not count"},
    };
    for (const Case &c : cases)
        for (bool asc : {true, false})
            EXPECT_EQ(textKey(c.a, GetParam(), asc), textKey(c.b, GetParam(), asc)) << c.why;
}

namespace {

// Checks neighbouring entries only, and strictly, in both directions. A list that is in order but
// has two equal keys still fails.
void expectOrder(const std::vector<std::u16string> &ordered, TextSortOrder order)
{
    for (bool asc : {true, false}) {
        for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
            const Key first = textKey(ordered[i], order, asc);
            const Key second = textKey(ordered[i + 1], order, asc);
            if (asc)
                EXPECT_LT(first, second) << "entry " << i;
            else
                EXPECT_GT(first, second) << "entry " << i;
        }
    }
}

} // namespace

TEST_P(TextKey, TextsSortAsAccessOrdersThem)
{
    // Digits before letters, a prefix before its extensions, an accent only breaking ties with the
    // plain letter.
    expectOrder({u"", u"0", u"1", u"10", u"9", u"a", u"ab", u"abc", u"b", u"e", u"\u00e9", u"ea", u"ee",
                 u"\u00e9e", u"\u00e9\u00e9", u"f", u"z"},
                GetParam());
}

TEST_P(TextKey, NullSortsBeforeEveryTextAscendingAndAfterDescending)
{
    for (bool asc : {true, false}) {
        IndexKeyEncoder null;
        null.addNull(asc);
        for (const std::u16string &text :
             {std::u16string(), std::u16string(u"\u0001"), std::u16string(u"zzz")}) {
            if (asc)
                EXPECT_LT(null.key(), textKey(text, GetParam(), asc));
            else
                EXPECT_GT(null.key(), textKey(text, GetParam(), asc));
        }
    }
}

TEST(TextKeyGeneral, HyphensOnlyBreakTies)
{
    // Since Access 2000 a hyphen is ignored but for separating a word from the same word without it.
    for (TextSortOrder order : {TextSortOrder::GeneralLegacy, TextSortOrder::General})
        expectOrder({u"coop", u"co-op", u"coopa"}, order);
    // Access 97 sorts it as a character of its own, before letters.
    expectOrder({u"co-op", u"coop", u"coopa"}, TextSortOrder::General97);
}

TEST(TextKeyGeneral, SurrogatePairsEncodeAndLoneHalvesAreRefused)
{
    for (TextSortOrder order : {TextSortOrder::GeneralLegacy, TextSortOrder::General}) {
        const std::u16string pair = u"a\U0001F600b";
        EXPECT_NO_THROW(textKey(pair, order));
        // The pair must reach the key, so dropping it would make the key equal to that of "ab".
        EXPECT_NE(textKey(pair, order), textKey(u"ab", order));
        for (const std::u16string &lone :
             {std::u16string(u"a") + char16_t(0xD83D), std::u16string(1, char16_t(0xDE00)) + u"a",
              std::u16string(u"x") + char16_t(0xDE00) + char16_t(0xD83D)}) {
            try {
                textKey(lone, order);
                ADD_FAILURE() << "a lone surrogate half was encoded";
            } catch (const IndexKeyError &error) {
                // The error message must mention surrogates, not just any failure.
                EXPECT_NE(std::string(error.what()).find("surrogate"), std::string::npos) << error.what();
            }
        }
    }
}

TEST(TextKeyGeneral97, OnlyWindows1252CharactersEncode)
{
    // Jet 3 text is Windows-1252: its characters outside Latin-1 sort by their code page byte.
    EXPECT_EQ(textKey(u"\u0160", TextSortOrder::General97), textKey(u"\u0161", TextSortOrder::General97));
    EXPECT_NO_THROW(textKey(u"\u20ac", TextSortOrder::General97));
    // U+0100 and the emoji have no Windows-1252 byte, so they are refused.
    for (const std::u16string &text : {std::u16string(u"\u0100"), std::u16string(u"a\U0001F600")})
        EXPECT_THROW(textKey(text, TextSortOrder::General97), IndexKeyError);
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, TextKey,
                         testing::Values(TextSortOrder::GeneralLegacy, TextSortOrder::General,
                                         TextSortOrder::General97),
                         [](const testing::TestParamInfo<TextSortOrder> &info) {
                             switch (info.param) {
                             case TextSortOrder::General:
                                 return "General";
                             case TextSortOrder::General97:
                                 return "General97";
                             default:
                                 return "GeneralLegacy";
                             }
                         });
