/*
 * Tests TDateLocaleTranslator, which turns a locale's month names and AM/PM designators into
 * English tokens that the date parsers can read. Each case builds a translator for one locale. It
 * checks a detection call (HasLocalMonth, HasLocalAMPM) together with the matching rewrite, and
 * MonthNumber for single words.
 */
#include "parse/UDateLocaleTranslator.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixed locales keep the results independent of the machine's default.
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale French(QLocale::French, QLocale::France);
const QLocale Chinese(QLocale::Chinese, QLocale::China);
const QLocale English(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(DateLocaleTranslator, TranslatesLocalMonthNamesToEnglish)
{
    struct Case
    {
        QLocale Locale;
        QString Text;
        bool HasLocalMonth;
        QString Translated;
    };
    // The rewrite puts the month in lowercase English, so "März" becomes "mar"; text without a
    // local month comes back unchanged.
    const Case cases[] = {
        {German, u"07 März 2019"_s, true, u"07 mar 2019"_s},
        // Qt writes "Okt."; data usually drops the dot, and either form is found.
        {German, u"07 Okt 2019"_s, true, u"07 oct 2019"_s},
        {German, u"07 Okt. 2019"_s, true, u"07 oct 2019"_s},
        {French, u"07 févr. 2019"_s, true, u"07 feb 2019"_s},
        {French, u"07 mai 2019"_s, true, u"07 may 2019"_s},
        // Names are matched case-sensitively.
        {German, u"07 MÄRZ 2019"_s, false, u"07 MÄRZ 2019"_s},
        // "11月" contains "1月": the longer name must win.
        {Chinese, u"2019 11月 07"_s, true, u"2019 nov 07"_s},
        {English, u"2019-03-07"_s, false, u"2019-03-07"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TDateLocaleTranslator translator(c.Locale);
        EXPECT_EQ(translator.HasLocalMonth(c.Text), c.HasLocalMonth);
        EXPECT_EQ(translator.TranslateMonths(c.Text), c.Translated);
    }
}

TEST(DateLocaleTranslator, MonthNumberReadsShortFullLocalAndEnglishWords)
{
    struct Case
    {
        QLocale Locale;
        QString Word;
        int Number;
    };
    // MonthNumber ignores case and accepts short, full, dotted and English forms alike, unlike
    // TranslateMonths above, which only matches the exact case.
    const Case cases[] = {
        {English, u"Mar"_s, 3},       {English, u"MAR"_s, 3},     {English, u"march"_s, 3},
        {English, u"Sept."_s, 9},     {English, u"December"_s, 12},
        {German, u"März"_s, 3},       {German, u"MÄRZ"_s, 3},     {German, u"Oktober"_s, 10},
        {German, u"Dez."_s, 12},      {French, u"févr."_s, 2},    {Chinese, u"12月"_s, 12},
        {Chinese, u"1月"_s, 1},
        // Words that name no month give 0 rather than a silent January.
        {English, u"Foo"_s, 0},       {English, u""_s, 0},        {English, u"12"_s, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Word.toStdString());
        EXPECT_EQ(TDateLocaleTranslator(c.Locale).MonthNumber(c.Word), c.Number);
    }
}

TEST(DateLocaleTranslator, TranslatesTheLocalAmPmDesignators)
{
    const TDateLocaleTranslator chinese(Chinese);
    // The expected designators come from QLocale itself, so the test holds whatever text Qt gives
    // for the locale.
    EXPECT_EQ(chinese.LocalAM(), QLocale(Chinese).amText());
    EXPECT_EQ(chinese.LocalPM(), QLocale(Chinese).pmText());
    EXPECT_TRUE(chinese.HasLocalAMPM(u"2019/03/07 下午 1:30:00"_s));
    EXPECT_FALSE(chinese.HasLocalAMPM(u"2019/03/07 1:30:00"_s));
    // Each designator is replaced once: the first 上午 and the first 下午 become AM and PM, and the
    // second 下午 stays as written.
    EXPECT_EQ(chinese.TranslateAMPM(u"上午 10:00 / 下午 1:00 / 下午 2:00"_s),
              u"AM 10:00 / PM 1:00 / 下午 2:00"_s);

    // Designators are taken in the locale's own case.
    const TDateLocaleTranslator spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(spanish.LocalPM(), QLocale(QLocale::Spanish, QLocale::Spain).pmText());
    // The Spanish PM text contains a space and dots, yet it is found and replaced as one
    // designator.
    EXPECT_TRUE(spanish.HasLocalAMPM(u"1:30:05 p. m."_s));
    EXPECT_EQ(spanish.TranslateAMPM(u"1:30:05 p. m."_s), u"1:30:05 PM"_s);
}
