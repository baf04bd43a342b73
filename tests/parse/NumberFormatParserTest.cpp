/*
 * Tests TNumberFormatParser and the plain-decimal helpers. DetectFormat sorts a text into a class
 * such as normal, comma-decimal, boolean, hex, currency or wrapped integer. Convert rewrites the
 * text for a target: "DB" for parameter values, or "SQL" for statement text, where the user's
 * decimal separator shapes the output. IsPlainDecimal, ReadPlainDecimal and ExactDoubleOf form a
 * shorter path whose results must equal the full conversion's.
 */
#include "parse/UNumberFormatParser.h"

#include "QStringPrinter.h"
#include "util/Exception.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <bit>
#include <charconv>

using namespace Qt::StringLiterals;

namespace {

// One input, the class DetectFormat must give for it, and the text Convert must return.
struct Case
{
    QString Text;
    TNumberFormat Format;
    QString Converted;
};

// Converts under the detected class rather than the expected one, so a wrong detection shows in
// both checks; classes are compared by name so failures print readable text.
void expectCases(const TNumberFormatParser &parser, const QString &target,
                 std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TNumberFormat format = parser.DetectFormat(c.Text);
        EXPECT_EQ(NumberFormatName(format), NumberFormatName(c.Format));
        EXPECT_EQ(parser.Convert(c.Text, format, target), c.Converted);
    }
}

} // namespace

TEST(NumberFormatParser, ParameterTextsForAPointDecimalUser)
{
    // For a "." user, "1,234" is a thousands group and gives 1234. The largest accepted hex,
    // 7FFFFFFFFFFFFFFF, is the signed 64-bit maximum, while lowercase "ff" is not taken as hex.
    expectCases(TNumberFormatParser(u'.'), u"DB"_s, {
        {u"1.234,56"_s, nfNethedland, u"1234.56"_s},
        {u"0,234"_s, nfNethedland, u"0.234"_s},
        {u"1,234"_s, nfNormal, u"1234"_s},
        {u"1,234,567"_s, nfNormal, u"1234567"_s},
        {u"1,234.50"_s, nfNormal, u"1234.50"_s},
        {u"-1,234.5"_s, nfNormal, u"-1234.5"_s},
        // Trailing minus.
        {u"12-"_s, nfNethedland, u"-12"_s},
        {u"1.234,5-"_s, nfNethedland, u"-1234.5"_s},
        {u"12.5-"_s, nfNethedland, u"-12.5"_s},
        {u"Yes"_s, nfBoolean, u"1"_s},
        {u" TRUE "_s, nfBoolean, u"1"_s},
        {u"no"_s, nfBoolean, u"0"_s},
        {u"是"_s, nfBoolean, u"1"_s},
        {u"否"_s, nfBoolean, u"0"_s},
        {u"FF"_s, nfHex, u"255"_s},
        {u"7FFFFFFFFFFFFFFF"_s, nfHex, u"9223372036854775807"_s},
        {u"ff"_s, nfNormal, u"ff"_s},
        // Exponent forms keep their value: 1E5 is a hundred thousand, not hexadecimal 485.
        {u"1E5"_s, nfNormal, u"1E5"_s},
        {u"1e5"_s, nfNormal, u"1e5"_s},
        {u"1.5E-3"_s, nfNormal, u"1.5E-3"_s},
        // Currency: the amount after the sign is read in its own notation.
        {u"$12.50"_s, nfDollar, u"12.50"_s},
        {u"$1,234.50"_s, nfDollar, u"1234.50"_s},
        {u"US$1,234"_s, nfDollar, u"1234"_s},
        {u"$1.234,56"_s, nfDollar, u"1234.56"_s},
        {u" $ 12 "_s, nfDollar, u"12"_s},
        {u"-$1,234.50"_s, nfDollar, u"-1234.50"_s},
        {u"$-12.50"_s, nfDollar, u"-12.50"_s},
        {u"-US$ 7"_s, nfDollar, u"-7"_s},
        {u"NumberLong(42)"_s, nfNumberLong, u"42"_s},
        {u"NumberInt(-7)"_s, nfNumberInt, u"-7"_s},
        {u"'12'"_s, nfNormal, u"12"_s},
        {u"\"12\""_s, nfNormal, u"12"_s},
        {u"'it''s'"_s, nfNormal, u"it's"_s},
        {u""_s, nfNormal, u""_s},
    });
}

// Plain decimals skip the rewriting for parameters; what they give must be what the rewriting
// gives, which for a "." user is the statement text.
TEST(NumberFormatParser, PlainDecimalsPassAsTheRewritingWouldPassThem)
{
    // Plain means an optional leading "-", ASCII digits, and at most one "." with at least one
    // digit. A "+", spaces, exponents, grouping commas, quotes and non-ASCII digits all make a
    // text not plain.
    const struct
    {
        QString Text;
        bool Plain;
    } cases[] = {
        {u"0"_s, true},      {u"-12"_s, true},   {u"12.50"_s, true}, {u".5"_s, true},
        {u"5."_s, true},     {u"-.5"_s, true},   {u"007"_s, true},   {u""_s, false},
        {u"-"_s, false},     {u"."_s, false},    {u"-."_s, false},   {u"1.2.3"_s, false},
        {u"--1"_s, false},   {u"+1"_s, false},   {u"1-"_s, false},   {u" 1"_s, false},
        {u"1 "_s, false},    {u"1,234"_s, false}, {u"'12'"_s, false}, {u"\"12\""_s, false},
        {u"1e5"_s, false},   {u"١٢"_s, false},   {u"１２"_s, false},
    };
    const TNumberFormatParser parser(u'.');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(IsPlainDecimal(c.Text), c.Plain);
        // Both targets must agree for every case, plain or not.
        EXPECT_EQ(parser.Convert(c.Text, nfNormal, u"DB"_s), parser.Convert(c.Text, nfNormal, u"SQL"_s));
        if (c.Plain)
            EXPECT_EQ(parser.Convert(c.Text, nfNormal, u"DB"_s), c.Text);
    }
}

// A plain decimal's double worked out from its digits must be the one a full reading gives, to
// the last bit; decimals beyond an exact working out are left to that reading.
TEST(NumberFormatParser, ExactDoublesAreWhatAFullReadingGives)
{
    // In these cases Exact turns false once the digits exceed 2^53, as 9007199254740993 does. It
    // also turns false once the text holds twenty or more digits, even when most are leading
    // zeros.
    const struct
    {
        QString Text;
        bool Exact;
    } cases[] = {
        {u"0"_s, true},
        {u"-0"_s, true},
        {u"3086.25"_s, true},
        {u"0.1"_s, true},
        {u"4.35"_s, true},
        {u"-.5"_s, true},
        {u"5."_s, true},
        {u"123456789.123456"_s, true},
        {u"9007199254740992"_s, true},
        {u"9007199254740993"_s, false},
        {u"0.000000000000000001"_s, true},
        {u"-.0000000000000000001"_s, true},
        {u"0.0000000000000000001"_s, false},
        {u"1234567890123456789"_s, false},
        {u"12345678901234567890"_s, false},
        {u"000000000000000000000.5"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TPlainDecimal decimal;
        // Every case is a plain decimal; only the exactness answer varies.
        ASSERT_TRUE(ReadPlainDecimal(c.Text, decimal));
        double value = 0;
        ASSERT_EQ(ExactDoubleOf(decimal, value), c.Exact);
        if (!c.Exact)
            continue;
        const std::string ascii = c.Text.toStdString();
        double fullReading = 0;
        // std::from_chars reads without regard to locale and rounds correctly, so it serves as the
        // reference reading.
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), fullReading);
        // Comparing bit patterns also tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<quint64>(value), std::bit_cast<quint64>(fullReading));
        EXPECT_EQ(std::bit_cast<quint64>(value), std::bit_cast<quint64>(QLocale::c().toDouble(c.Text)));
    }
}

TEST(NumberFormatParser, StatementTextsFollowTheUsersDecimalSeparator)
{
    // For a "," user the statement text uses the comma decimal. "1234.5" becomes "1234,5", "1,234"
    // keeps three decimals, and the grouping commas of "1,234,567" are dropped.
    expectCases(TNumberFormatParser(u','), u"SQL"_s, {
        {u"1.234,56"_s, nfNethedland, u"1.234,56"_s},
        {u"0,5"_s, nfNethedland, u"0,5"_s},
        // Three digits after a comma are decimals for a comma-decimal user.
        {u"1,234"_s, nfNethedland, u"1,234"_s},
        {u"1234.5"_s, nfNormal, u"1234,5"_s},
        {u"1,234,567"_s, nfNormal, u"1234567"_s},
        {u"$1,234.50"_s, nfDollar, u"1234,50"_s},
        {u"FF"_s, nfHex, u"255"_s},
    });
    // A "." user gets point decimals with grouping removed in statement text too.
    expectCases(TNumberFormatParser(u'.'), u"SQL"_s, {
        {u"1.234,56"_s, nfNethedland, u"1234.56"_s},
        {u"1,234.5"_s, nfNormal, u"1234.5"_s},
    });
}

TEST(NumberFormatParser, ALaterValueIsConvertedUnderTheFirstValuesClass)
{
    const TNumberFormatParser parser(u'.');
    // The class given is used as is, so "1,000" under nfNormal is a thousands group and gives
    // 1000.
    EXPECT_EQ(parser.Convert(u"2,5"_s, nfNethedland, u"DB"_s), u"2.5"_s);
    EXPECT_EQ(parser.Convert(u"no"_s, nfBoolean, u"DB"_s), u"0"_s);
    EXPECT_EQ(parser.Convert(u"1,000"_s, nfNormal, u"DB"_s), u"1000"_s);
}

TEST(NumberFormatParser, HexadecimalBeyondSixtyFourBitsRaises)
{
    const TNumberFormatParser parser(u'.');
    // 8000000000000000 is one past the signed 64-bit maximum, and a fraction cannot be read as hex
    // either.
    EXPECT_THROW(parser.Convert(u"8000000000000000"_s, nfHex, u"DB"_s), Exception);
    EXPECT_THROW(parser.Convert(u"12.5"_s, nfHex, u"DB"_s), Exception);
}
