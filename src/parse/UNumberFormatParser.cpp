#include "UNumberFormatParser.h"

#include "parse/UQuotedText.h"
#include "util/Exception.h"

#include <QLocale>
#include <QStringList>

#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

bool isBooleanWord(const QString &text)
{
    static const QStringList words = {u"true"_s, u"false"_s, u"y"_s, u"n"_s, u"yes"_s, u"no"_s,
                                      u"是"_s, u"否"_s};
    return words.contains(text.trimmed().toLower());
}

bool isTrueWord(const QString &text)
{
    static const QStringList words = {u"true"_s, u"y"_s, u"yes"_s, u"是"_s};
    return words.contains(text.trimmed().toLower());
}

// Digits, an "E" and digits again is a number in exponent form (1E5 = 100000), not hexadecimal.
bool isExponentForm(const QString &text)
{
    const qsizetype e = text.indexOf(u'E');
    if (e <= 0 || e == text.size() - 1 || text.indexOf(u'E', e + 1) >= 0)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != e && !text.at(i).isDigit())
            return false;
    }
    return true;
}

bool isHex(const QString &text)
{
    if (text.isEmpty() || isExponentForm(text))
        return false;
    bool hasLetter = false;
    for (const QChar c : text) {
        const bool letter = c >= u'A' && c <= u'F';
        if (!letter && !(c >= u'0' && c <= u'9'))
            return false;
        hasLetter = hasLetter || letter;
    }
    return hasLetter;
}

// The text without a leading minus, and the minus it had.
QString withoutLeadingMinus(const QString &trimmed, QString &sign)
{
    sign = trimmed.startsWith(u'-') ? u"-"_s : QString();
    return trimmed.mid(sign.size()).trimmed();
}

bool isCurrency(const QString &text)
{
    QString sign;
    const QString unsignedText = withoutLeadingMinus(text.trimmed(), sign);
    return unsignedText.startsWith(u'$') || unsignedText.startsWith(u"US$"_s);
}

// The amount after the currency sign, with the minus of "-$12.50" kept.
QString currencyAmount(const QString &text)
{
    QString sign;
    const QString unsignedText = withoutLeadingMinus(text.trimmed(), sign);
    return sign + unsignedText.mid(unsignedText.indexOf(u'$') + 1).trimmed();
}

// The text inside a wrapper such as NumberLong(42): after the opening text, one ")" removed.
QString unwrap(const QString &text, const QString &opening)
{
    QString inner = text.trimmed().mid(opening.size());
    if (inner.endsWith(u')'))
        inner.chop(1);
    return inner;
}

} // namespace

QString NumberFormatName(TNumberFormat format)
{
    switch (format) {
    case nfUndefined: return u"nfUndefined"_s;
    case nfNethedland: return u"nfNethedland"_s;
    case nfBoolean: return u"nfBoolean"_s;
    case nfHex: return u"nfHex"_s;
    case nfDollar: return u"nfDollar"_s;
    case nfNumberInt: return u"nfNumberInt"_s;
    case nfNumberLong: return u"nfNumberLong"_s;
    case nfNormal: return u"nfNormal"_s;
    }
    return QString();
}

bool IsPlainDecimal(QStringView text)
{
    TPlainDecimal decimal;
    return ReadPlainDecimal(text, decimal);
}

bool ReadPlainDecimal(QStringView text, TPlainDecimal &decimal)
{
    const char16_t *c = text.utf16();
    const char16_t *end = c + text.size();
    const bool negative = c != end && *c == u'-';
    if (negative)
        ++c;
    const char16_t *first = c;
    const char16_t *point = nullptr;
    quint64 mantissa = 0;
    for (; c != end; ++c) {
        const unsigned digit = unsigned(*c) - u'0';
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
        } else if (*c == u'.' && !point) {
            point = c;
        } else {
            return false;
        }
    }
    // Everything after the minus is a digit but the point.
    const qsizetype digits = (end - first) - (point ? 1 : 0);
    if (digits == 0)
        return false;
    decimal.Negative = negative;
    decimal.Whole = !point;
    // Twenty digits may overflow; the mantissa then holds nothing of use.
    decimal.Fits = digits <= 19;
    decimal.Mantissa = mantissa;
    decimal.Decimals = point ? int(end - point - 1) : 0;
    return true;
}

bool ExactDoubleOf(const TPlainDecimal &decimal, double &value)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                             1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                             1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    constexpr quint64 exactMantissa = quint64(1) << 53;
    if (!decimal.Fits || decimal.Mantissa > exactMantissa || decimal.Decimals >= int(std::size(powersOfTen)))
        return false;
    const double magnitude = double(decimal.Mantissa) / powersOfTen[decimal.Decimals];
    value = decimal.Negative ? -magnitude : magnitude;
    return true;
}

TNumberFormatParser::TNumberFormatParser()
    : TNumberFormatParser(QLocale().decimalPoint().isEmpty() ? u'.' : QLocale().decimalPoint().front())
{
}

TNumberFormatParser::TNumberFormatParser(QChar decimalSeparator) : FDecimalSeparator(decimalSeparator) {}

// Whether the text writes its decimals after a comma: a comma followed by anything but exactly
// three digits, or by three digits that can only be decimals (after a lone "0", or when the user
// writes decimals so). A "." after the comma shows the comma groups thousands ("1,234.50").
bool TNumberFormatParser::HasDecimalComma(const QString &text) const
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return false;
    const QString after = text.mid(comma + 1);
    if (after.isEmpty() || after.contains(u'.'))
        return false;
    if (after.size() == 3)
        return text.left(comma) == u"0"_s || FDecimalSeparator == u',';
    return !after.contains(u',');
}

TNumberFormat TNumberFormatParser::DetectFormat(const QString &text) const
{
    const QString trimmed = text.trimmed();
    // The currency sign comes first so that the amount after it is read by its own notation;
    // "$1,234.50" would otherwise be taken for comma decimals and lose its value.
    if (isCurrency(trimmed))
        return nfDollar;
    if (text.endsWith(u'-') || HasDecimalComma(text))
        return nfNethedland;
    if (isBooleanWord(text))
        return nfBoolean;
    if (isHex(text))
        return nfHex;
    if (trimmed.startsWith(u"NumberInt"_s))
        return nfNumberInt;
    if (trimmed.startsWith(u"NumberLong"_s))
        return nfNumberLong;
    return nfNormal;
}

QString TNumberFormatParser::Convert(const QString &text, TNumberFormat format,
                                     const QString &target) const
{
    const bool toDB = target == u"DB"_s;
    // Plain decimals are already what a parameter takes: nothing to ungroup, unquote or trim.
    if (toDB && format == nfNormal && IsPlainDecimal(text))
        return text;
    return Finish(ConvertBody(text, format, toDB), toDB);
}

QString TNumberFormatParser::ConvertBody(const QString &text, TNumberFormat format, bool toDB) const
{
    switch (format) {
    case nfNethedland:
        return !toDB && FDecimalSeparator == u',' ? text : CommaRewrite(text);
    case nfBoolean:
        return isTrueWord(text) ? u"1"_s : u"0"_s;
    case nfHex: {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok, 16);
        if (!ok || value > qulonglong(std::numeric_limits<qint64>::max()))
            throw Exception(u"'%1' is not a valid hexadecimal number"_s.arg(text));
        return QString::number(value);
    }
    case nfDollar: {
        const QString amount = currencyAmount(text);
        const TNumberFormat notation =
            amount.endsWith(u'-') || HasDecimalComma(amount) ? nfNethedland : nfNormal;
        return ConvertBody(amount, notation, toDB);
    }
    case nfNumberInt:
        return unwrap(text, u"NumberInt("_s);
    case nfNumberLong:
        return unwrap(text, u"NumberLong("_s);
    case nfUndefined:
    case nfNormal:
        break;
    }
    QString plain = QString(text).remove(u',');
    if (!toDB && FDecimalSeparator == u',')
        plain.replace(u'.', u',');
    return plain;
}

// Comma decimals as "." decimals; a trailing minus moves to the front. Points are thousands
// groups only where the text has a decimal comma or the user writes decimals with one: "12.5-"
// is -12.5 for a user who writes "12.5".
QString TNumberFormatParser::CommaRewrite(QString text) const
{
    QString sign;
    if (text.endsWith(u'-')) {
        sign = u"-"_s;
        text = text.left(text.indexOf(u'-'));
    }
    if (text.contains(u',') || FDecimalSeparator == u',') {
        text.remove(u'.');
        text.replace(u',', u'.');
    }
    return sign + text;
}

QString TNumberFormatParser::Finish(QString text, bool toDB) const
{
    if (!toDB && FDecimalSeparator != u',' && FDecimalSeparator != u' ')
        text.replace(u'.', FDecimalSeparator);
    text = UnquoteText(text, u'\'');
    text = UnquoteText(text, u'"');
    return text.trimmed();
}
