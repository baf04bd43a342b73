#include "UAccessDateFormatParser.h"

#include <QList>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The date part of a value is the text before its first blank, the time part the text after it.
QString datePart(const QString &value)
{
    const qsizetype blank = value.indexOf(u' ');
    return blank < 0 ? value : value.left(blank);
}

QString timePart(const QString &value)
{
    const qsizetype blank = value.indexOf(u' ');
    return blank < 0 ? QString() : value.mid(blank + 1).trimmed();
}

// Replaces the first `count` occurrences of `from` by `to`.
QString replaceFirst(QString text, QChar from, QChar to, int count)
{
    for (qsizetype i = 0; i < text.size() && count > 0; ++i) {
        if (text.at(i) == from) {
            text[i] = to;
            --count;
        }
    }
    return text;
}

QString replaced(QString text, QChar from, QChar to)
{
    return text.replace(from, to);
}

// A two-digit year written out, so that no reader takes "12-03-07" for December 3rd.
QString fullYear(const QString &twoDigits)
{
    return QString::number(TDateFormatParser::ExpandTwoDigitYear(twoDigits.toInt()));
}

QString twoDigits(const QString &digits)
{
    return digits.rightJustified(2, u'0');
}

// Year, month and day as "yyyy-mm-dd", the order every reader takes the same way.
QString isoDate(const QString &year, const QString &month, const QString &day)
{
    return year + u'-' + twoDigits(month) + u'-' + twoDigits(day);
}

// A date of three pieces split at `separator`, with the year at `yearAt` and the day at `dayAt`
// (the month is in the middle); a date of another shape stays as it is. A final separator, as in
// "07.03.2019.", makes no piece of its own.
QString piecesAsIso(const QString &date, QChar separator, int yearAt, int dayAt)
{
    QStringList pieces = date.split(separator);
    if (pieces.size() == 4 && pieces.last().isEmpty())
        pieces.removeLast();
    if (pieces.size() != 3)
        return date;
    QString year = pieces.at(yearAt);
    if (year.size() == 2)
        year = fullYear(year);
    return isoDate(year, pieces.at(1), pieces.at(dayAt));
}

QString dayMonthYearAsIso(const QString &date)
{
    return piecesAsIso(date, u'.', 2, 0);
}

// "hh.mi.ss[.f…]" as "hh:mi:ss[:f…]"; the fraction is removed by the clean-up afterwards.
QString dottedTime(const QString &time)
{
    return replaced(time, u'.', u':');
}

QString withTime(const QString &date, const QString &value)
{
    return date + u' ' + timePart(value);
}

// "19 Mar 07"-style words with a two-digit year become "07 Mar 2019": day first and the year in
// full, which the engine reads whatever its month-first or day-first habit.
QString dayMonthYear(const QString &day, const QString &month, const QString &year)
{
    return day.trimmed() + u' ' + month.trimmed() + u' ' + fullYear(year.trimmed());
}

QString rewriteDayMonYy(const QString &v)
{
    const QStringList words = v.simplified().split(u' ');
    if (words.size() != 3)
        return v;
    return dayMonthYear(words.at(0), words.at(1), words.at(2));
}

QString rewriteMonDdCommaYy(const QString &v)
{
    const qsizetype blank = v.indexOf(u' ');
    const qsizetype comma = v.indexOf(u',');
    if (blank < 0 || comma < blank)
        return v;
    return dayMonthYear(v.mid(blank + 1, comma - blank - 1), v.left(blank), v.mid(comma + 1));
}

QString rewriteWeekdayZoneYear(const QString &v)
{
    if (v.size() < 20)
        return v;
    const QString year = v.right(4);
    QString rest = v.chopped(5);
    const QString zone = rest.right(5);
    rest.chop(6);
    const QString time = rest.right(8);
    rest.remove(rest.indexOf(time), time.size());
    return rest.simplified() + u' ' + year + u' ' + time + u' ' + zone;
}

QString runTogetherDate(const QString &digits)
{
    return isoDate(digits.left(4), digits.mid(4, 2), digits.mid(6, 2));
}

QString runTogetherDateTime(const QString &v)
{
    return runTogetherDate(v) + u' ' + v.mid(8, 2) + u':' + v.mid(10, 2) + u':' + v.mid(12, 2);
}

QString runTogetherDateWithTime(const QString &v)
{
    return withTime(runTogetherDate(datePart(v)), v);
}

QString yearMonthOnly(const QString &v)
{
    return v.left(4) + u'-' + v.mid(4, 2) + u"-01"_s;
}

QString twoDigitYearRunTogether(const QString &v)
{
    return isoDate(fullYear(v.left(2)), v.mid(2, 2), v.mid(4, 2));
}

QString dayFirstDottedWithTime(const QString &v)
{
    return withTime(dayMonthYearAsIso(datePart(v)), v);
}

QString monthFirstDottedDateTime(const QString &v)
{
    return replaced(datePart(v), u'.', u'/') + u' ' + dottedTime(timePart(v));
}

QString colonDateWithTime(const QString &v)
{
    return withTime(replaced(datePart(v), u':', u'-'), v);
}

QString underscoresDateTimeJoined(const QString &v)
{
    return replaceFirst(replaceFirst(v, u'_', u'-', 2), u'_', u' ', 1);
}

QString underscoresDate(const QString &v)
{
    return replaceFirst(v, u'_', u'-', 2);
}

QString underscoresDateAndTime(const QString &v)
{
    return replaceFirst(replaceFirst(v, u'_', u'-', 2), u'_', u':', 2);
}

QString dashJoinedDottedTime(const QString &v)
{
    return v.left(10) + u' ' + dottedTime(v.mid(11));
}

QString dottedTimeWithoutFraction(const QString &v)
{
    return v.left(10) + u' ' + dottedTime(v.mid(11, 8));
}

QString dottedDateWithoutFraction(const QString &v)
{
    return replaced(v.left(19), u'.', u'-');
}

QString beforeUtc(const QString &v)
{
    const qsizetype at = v.indexOf(u" UTC"_s);
    return at < 0 ? v : v.left(at);
}

// A rewrite with the smallest and largest value length it applies to (0: no bound).
struct TRule
{
    QString Format;
    std::function<QString(const QString &)> Rewrite;
    qsizetype MinLength = 0;
    qsizetype MaxLength = 0;
};

// The formats this kind rewrites itself, each with its rewrite.
const QList<TRule> &rules()
{
    static const QList<TRule> table = {
        {u"yyyy.mm.dd"_s, [](const QString &v) { return replaced(v, u'.', u'-'); }},
        {u"dd.mm.yyyy"_s, dayMonthYearAsIso},
        {u"yyyymmdd"_s, runTogetherDate, 8, 8},
        {u"yyyymm"_s, yearMonthOnly},
        {u"yymmdd"_s, twoDigitYearRunTogether, 6, 6},
        {u"dd/mm/yy"_s, [](const QString &v) { return piecesAsIso(v, u'/', 2, 0); }},
        {u"dd.mm.yy"_s, [](const QString &v) { return piecesAsIso(v, u'.', 2, 0); }},
        {u"dd-mm-yy"_s, [](const QString &v) { return piecesAsIso(v, u'-', 2, 0); }},
        {u"yy.mm.dd"_s, [](const QString &v) { return piecesAsIso(v, u'.', 0, 2); }},
        {u"yy/mm/dd"_s, [](const QString &v) { return piecesAsIso(v, u'/', 0, 2); }},
        {u"dd mon yy"_s, rewriteDayMonYy, 9},
        {u"mon dd, yy"_s, rewriteMonDdCommaYy, 9},
        {u"yyyy-mm-ddThh24:mi:ss.fff"_s, [](const QString &v) { return replaced(v, u'T', u' '); }},
        {u"mm.dd.yyyy hh24.mi.ss"_s, monthFirstDottedDateTime},
        {u"dd.mm.yyyy hh24:mi:ss"_s, dayFirstDottedWithTime},
        {u"yyyy_mm_dd_hh24:mi:ss"_s, underscoresDateTimeJoined},
        {u"yyyy_mm_dd hh24:mi:ss"_s, underscoresDate},
        {u"yyyy_mm_dd hh24_mi_ss"_s, underscoresDateAndTime},
        {u"yyyymmdd hh24:mi:ss"_s, runTogetherDateWithTime},
        {u"yyyy-mm-dd-hh24.mi.ss.ffffff"_s, dashJoinedDottedTime, 19},
        {u"yyyy-mm-dd hh24.mi.ss.ff"_s, dottedTimeWithoutFraction, 22},
        {u"yyyy.mm.dd hh24:mi:ss.fff"_s, dottedDateWithoutFraction, 22},
        {u"yyyymmddhh24miss"_s, runTogetherDateTime, 14, 14},
        {u"dd.mm.yyyy."_s, dayMonthYearAsIso},
        {u"dd.mm.yyyy. hh24:mi:ss"_s, dayFirstDottedWithTime},
        {u"yyyy:mm:dd"_s, [](const QString &v) { return replaced(v, u':', u'-'); }},
        {u"yyyy:mm:dd hh24:mi:ss"_s, colonDateWithTime},
        {u"yyyy:mm:dd hh24:mi:ssTZR"_s, colonDateWithTime},
        {u"dy mon dd hh24:mi:ss TZR yyyy"_s, rewriteWeekdayZoneYear},
        {u"dd/mon/yyyy:hh24:mi:ss TZR"_s, [](const QString &v) { return replaceFirst(v, u':', u' ', 1); }},
        {u"yyyy-mm-dd hh24:mi:ss UTC"_s, beforeUtc},
    };
    return table;
}

const TRule *ruleOf(const QString &format)
{
    for (const TRule &rule : rules()) {
        if (rule.Format == format)
            return &rule;
    }
    return nullptr;
}

} // namespace

QString TAccessDateFormatParser::GetDisplayFormat(const QString &format) const
{
    return QString(format).replace(u"hh24"_s, u"hh"_s).replace(u'f', u'n');
}

void TAccessDateFormatParser::InitFormats()
{
    for (const TRule &rule : rules())
        FKindFormats.append(rule.Format);
}

void TAccessDateFormatParser::RewriteValue()
{
    const TRule *rule = ruleOf(FResolvedFormat);
    if (!rule)
        return;
    const qsizetype length = FValue.size();
    if (length < rule->MinLength || (rule->MaxLength > 0 && length > rule->MaxLength))
        return;
    FValue = rule->Rewrite(FValue);
}

void TAccessDateFormatParser::CleanValue()
{
    // Nearly every value comes in a format that asks none of the steps tied to format traits.
    if (!FormatNeedsCleanUp()) {
        StripZ();
        ReplaceT();
        return;
    }
    TranslateMonthNames();
    TranslateAMPMNames();
    StripISODate();
    StripZone();
    StripZ();
    StripFraction();
    ReplaceT();
    StripWeekday();
}
