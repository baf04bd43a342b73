/*
 * Checks StringList's text forms: comma text that must round trip, loose comma text from
 * hand-written input, strict and non-strict delimited text, name=value lookups, CRLF line text and
 * case-dependent search and sort.
 */
#include "util/StringList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One list with the comma text it must write and read back.
struct CommaCase {
    const char *label;
    QStringList entries;
    QString text;
};

// Lists whose comma text is unambiguous, so both directions must agree.
const CommaCase kRoundTripCases[] = {
    {"plain", {"a", "b", "c"}, "a,b,c"},
    {"blank inside is quoted", {"a b", "c"}, "\"a b\",c"},
    {"comma inside is quoted", {"x,y"}, "\"x,y\""},
    {"quotes are doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
    {"control character is quoted", {"tab\there"}, "\"tab\there\""},
    {"single empty entry", {""}, "\"\""},
    {"empty entry between others stays bare", {"a", "", "b"}, "a,,b"},
    {"empty list", {}, ""},
    {"equals sign needs no quotes", {"Name=Value", "k=v w"}, "Name=Value,\"k=v w\""},
    {"non-ASCII text", {QString::fromUtf8("Größe"), QString::fromUtf8("日本 語")},
     QString::fromUtf8("Größe,\"日本 語\"")},
};

class CommaTextRoundTrip : public testing::TestWithParam<CommaCase> {};

// Each case is written and then read, so the quoting rules are checked in both directions.
TEST_P(CommaTextRoundTrip, WritesAndReadsBack)
{
    const CommaCase &c = GetParam();
    StringList list(c.entries);
    EXPECT_EQ(list.commaText(), c.text);

    StringList read;
    read.setCommaText(c.text);
    EXPECT_EQ(read.toQStringList(), c.entries);
}

// Test names are made from labels by turning every character that is not a letter or digit into
// '_', so "blank inside is quoted" becomes "blank_inside_is_quoted"; the unsigned char cast keeps
// isalnum defined for any byte.
INSTANTIATE_TEST_SUITE_P(StringList, CommaTextRoundTrip, testing::ValuesIn(kRoundTripCases),
                         [](const auto &info) {
                             std::string name = info.param.label;
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

struct ReadCase {
    QString text;
    QStringList entries;
};

// Texts written by hand or by older versions: blanks separate, quotes are optional.
const ReadCase kReadCases[] = {
    {"a b", {"a", "b"}},
    {"  a ,  b  ", {"a", "b"}},
    {"a,", {"a", ""}},
    {",a", {"", "a"}},
    {"\"a b\"c", {"a b", "c"}},
    {"\"unterminated, text", {"unterminated, text"}},
    {"\"\"\"\"", {"\""}},
    {"a\r\nb", {"a", "b"}},
};

TEST(StringList, CommaTextReadsLooseInput)
{
    // These cases only read, since writing the entries would give quoted text, not the input.
    for (const ReadCase &c : kReadCases) {
        StringList list;
        list.setCommaText(c.text);
        EXPECT_EQ(list.toQStringList(), c.entries) << c.text.toStdString();
    }
}

TEST(StringList, SettingCommaTextReplacesEntries)
{
    // The old entry must not survive the new text.
    StringList list{"old"};
    list.setCommaText("x,y");
    EXPECT_EQ(list.toQStringList(), QStringList({"x", "y"}));
}

TEST(StringList, StrictDelimiterKeepsBlanksAndQuotesOnlyWhatItMust)
{
    StringList list{"a b", "c|d", "e'f"};
    // Under strict, blanks do not separate, so "a b" stays bare; "c|d" is quoted for its
    // delimiter, and "e'f" is quoted with the quote doubled.
    const QString text = list.delimitedText(u'|', u'\'', true);
    EXPECT_EQ(text, "a b|'c|d'|'e''f'");

    StringList read;
    read.setDelimitedText(text, u'|', u'\'', true);
    EXPECT_EQ(read.toQStringList(), list.toQStringList());

    // Strict reading keeps the blanks around each entry.
    read.setDelimitedText(" a | b ", u'|', u'"', true);
    EXPECT_EQ(read.toQStringList(), QStringList({" a ", " b "}));
}

TEST(StringList, OtherDelimiterWithoutStrictStillSplitsAtBlanks)
{
    StringList list;
    // Without strict, the blank in "b c" splits it, while the quoted "d e" stays whole.
    list.setDelimitedText("a;b c;\"d e\"", u';');
    EXPECT_EQ(list.toQStringList(), QStringList({"a", "b", "c", "d e"}));
}

TEST(StringList, NamesAreFoundWithoutRegardToCase)
{
    // Names compare without case and the first match wins, so "alpha" finds "Alpha=1" and not
    // "ALPHA=2"; the value starts after the first '=', and "=nameless" has the empty name at index
    // 3.
    StringList map{"plain entry", "Alpha=1", "beta=x=y", "=nameless", "ALPHA=2"};
    EXPECT_EQ(map.indexOfName("alpha"), 1);
    EXPECT_EQ(map.value("ALPHA"), "1");
    EXPECT_EQ(map.value("Beta"), "x=y");
    EXPECT_EQ(map.indexOfName("plain entry"), -1) << "an entry without '=' has no name";
    EXPECT_EQ(map.indexOfName(""), 3);
    EXPECT_EQ(map.value("missing"), "");
    EXPECT_EQ(map.names(), QStringList({"", "Alpha", "beta", "", "ALPHA"}));
    EXPECT_EQ(map.valueFromIndex(0), "") << "an entry without '=' has no value";
    EXPECT_EQ(map.valueFromIndex(2), "x=y");

    // Case-sensitive, "alpha" matches nothing and "ALPHA" finds its own entry with value "2".
    map.setCaseSensitive(true);
    EXPECT_EQ(map.indexOfName("alpha"), -1);
    EXPECT_EQ(map.value("ALPHA"), "2");
}

TEST(StringList, SetValueReplacesAppendsAndRemoves)
{
    StringList map{"a=1", "B=2", "c=3"};
    // The whole entry is replaced, so "B=2" becomes "b=two" in the name spelling given.
    map.setValue("b", "two");
    EXPECT_EQ(map.toQStringList(), QStringList({"a=1", "b=two", "c=3"}));

    map.setValue("d", "4");
    EXPECT_EQ(map.toQStringList(), QStringList({"a=1", "b=two", "c=3", "d=4"}));

    // An empty value removes the entry, and for an absent name it changes nothing.
    map.setValue("A", "");
    EXPECT_EQ(map.toQStringList(), QStringList({"b=two", "c=3", "d=4"}));

    map.setValue("absent", "");
    EXPECT_EQ(map.count(), 3);

    // Unlike setValue, an empty value by index keeps the entry as "c=".
    map.setValueFromIndex(1, "");
    EXPECT_EQ(map.at(1), "c=");
    // addPair appends a second c, but lookups still stop at the first, now empty.
    map.addPair("c", "again");
    EXPECT_EQ(map.value("c"), "") << "the first entry of a name wins";
}

TEST(StringList, LineTextEndsEveryLineWithCrLf)
{
    StringList list;
    // CRLF, LF and CR all end a line, and a trailing break adds no empty entry.
    list.setText("one\r\ntwo\nthree\rfour\r\n");
    EXPECT_EQ(list.toQStringList(), QStringList({"one", "two", "three", "four"}));
    EXPECT_EQ(list.text(), "one\r\ntwo\r\nthree\r\nfour\r\n");

    // An empty line between two breaks is kept.
    list.setText("a\r\n\r\nb");
    EXPECT_EQ(list.toQStringList(), QStringList({"a", "", "b"}));

    list.setText("");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.text(), "");
}

TEST(StringList, SearchAndSortFollowTheCaseRule)
{
    // Lookups ignore case by default, so "ALPHA" finds "Alpha" at 1; sorting treats "Alpha" and
    // "alpha" as equal, and the expected order has "Alpha" first.
    StringList list{"beta", "Alpha", "gamma", "alpha"};
    EXPECT_EQ(list.indexOf("ALPHA"), 1);
    EXPECT_TRUE(list.contains("GAMMA"));
    list.sort();
    EXPECT_EQ(list.toQStringList(), QStringList({"Alpha", "alpha", "beta", "gamma"}));

    // After the sort the lower-case "alpha" sits at index 1, so a case-sensitive search finds it
    // there and no longer matches "GAMMA".
    list.setCaseSensitive(true);
    EXPECT_EQ(list.indexOf("alpha"), 1);
    EXPECT_FALSE(list.contains("GAMMA"));
}

} // namespace
