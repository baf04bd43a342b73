/*
 * Tests TDefinedValuesParser, which works on a script list it receives by pointer. CollectDefines
 * gathers the name=value pairs of DEFINE lines, and ApplyDefines then rewrites &&name references
 * in place in that same list. AskValue asks an optional callback for a value.
 */
#include "parse/UDefinedValuesParser.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DefinedValuesParser, CollectsDefinesAndReplacesDefinedReferences)
{
    // Only uppercase DEFINE is collected. Several pairs may share a line, spaces around "=" are
    // allowed, and surrounding quotes are dropped from the value.
    QStringList script = {
        u"DEFINE a=1 b  =  2"_s,
        u"define ignored=9"_s,
        u"DEFINE title=\"hello world\""_s,
        u"select &&a, &&b, &&ab, '&&title' from t"_s,
        u"where x = &&missing and y = &&A;"_s,
    };
    TDefinedValuesParser parser(&script);
    parser.CollectDefines();
    EXPECT_EQ(parser.Definitions().value(u"a"_s), u"1"_s);
    EXPECT_EQ(parser.Definitions().value(u"b"_s), u"2"_s);
    EXPECT_EQ(parser.Definitions().value(u"title"_s), u"hello world"_s);
    EXPECT_LT(parser.Definitions().indexOfName(u"ignored"_s), 0);

    parser.ApplyDefines();
    // Only whole names are replaced: "&&ab" is not "&&a" followed by "b", and names never defined
    // stay as written.
    EXPECT_EQ(script.at(3), u"select 1, 2, &&ab, 'hello world' from t"_s);
    // "&&A" finds "a", so references match without regard to case; the DEFINE lines remain in the
    // script, keeping five lines.
    EXPECT_EQ(script.at(4), u"where x = &&missing and y = 1;"_s);
    EXPECT_EQ(script.size(), 5);
}

TEST(DefinedValuesParser, CollectingAgainStartsFromAnEmptyList)
{
    QStringList script = {u"DEFINE a=1"_s};
    TDefinedValuesParser parser(&script);
    parser.CollectDefines();
    // The list is replaced through the same pointer; the second collection sees no DEFINE and
    // drops the earlier "a".
    script = {u"select &&a"_s};
    parser.CollectDefines();
    parser.ApplyDefines();
    EXPECT_TRUE(parser.Definitions().isEmpty());
    EXPECT_EQ(script, QStringList{u"select &&a"_s});
}

TEST(DefinedValuesParser, AsksTheUserForAValue)
{
    QStringList script;
    QString askedTitle;
    QString askedPrompt;
    std::optional<QString> answer = u"42"_s;
    TDefinedValuesParser parser(&script, [&](const QString &title, const QString &prompt) {
        askedTitle = title;
        askedPrompt = prompt;
        return answer;
    });
    EXPECT_EQ(parser.AskValue(u"year"_s), u"42"_s);
    EXPECT_EQ(askedTitle, u"Set Value"_s);
    EXPECT_EQ(askedPrompt, u"Enter value for \"year\""_s);

    // An empty optional answer, or a parser built without a callback, gives an empty value.
    answer.reset();
    EXPECT_EQ(parser.AskValue(u"year"_s), QString());
    EXPECT_EQ(TDefinedValuesParser(&script).AskValue(u"year"_s), QString());
}
