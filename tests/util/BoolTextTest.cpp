/*
 * Checks StrToBoolDef on the texts the program writes and on texts it must fall back on, and that
 * each BoolToStr output reads back as the value written.
 */
#include "util/BoolText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(BoolText, ReadsEveryFormTheProgramWrites)
{
    struct Case {
        QString text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // Numbers count as true unless zero ("0.0" too), true and false are read in any case and
    // blanks are trimmed, while "", "yes" and "1a" give the default.
    const std::vector<Case> cases = {
        {"-1", true, true},       {"1", true, true},      {"2", true, true},
        {"0", false, false},      {"0.0", false, false},  {"True", true, true},
        {"true", true, true},     {"FALSE", false, false}, {" 0 ", false, false},
        {"", false, true},        {"yes", false, true},   {"1a", false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StrToBoolDef(c.text, false), c.whenDefaultFalse) << c.text.toStdString();
        EXPECT_EQ(StrToBoolDef(c.text, true), c.whenDefaultTrue) << c.text.toStdString();
    }
}

TEST(BoolText, WritesAndReadsBack)
{
    for (bool value : {true, false}) {
        // Reading back with the opposite value as default shows the result came from the text, not
        // from the default.
        for (bool boolStrs : {true, false})
            EXPECT_EQ(StrToBoolDef(BoolToStr(value, boolStrs), !value), value);
    }
    // True is written as "-1" by default; with boolStrs it is written as a word, as in "False".
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
}

} // namespace
