#include "UDateFormatParser.h"

#include "parse/UDateFormatDetector.h"
#include "parse/UDateLocaleTranslator.h"
#include "parse/UPcreRegex.h"
#include "util/Exception.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

const QString TDateFormatParser::AutoDetect = u"Auto Detect"_s;
const QString TDateFormatParser::DetectPerRecord = u"detect per record"_s;

namespace {

const QString ExcelDateTime = u"Excel DateTime"_s;
const QString ExcelDate = u"Excel Date"_s;
const QString ExcelTime = u"Excel Time"_s;
const QString ISODate = u"ISODate"_s;

// What each capturing group of a format pattern holds, keyed by the group's own text. "(\d)" and
// a "(\d{2})" that follows the year are fraction digits: they are told apart where they are read.
const QHash<QString, QString> &tokenTable()
{
    static const QHash<QString, QString> table = {
        {uR"((\d{4}))"_s, u"YEAR_4_REG"_s},
        {uR"((\d{2}))"_s, u"YEAR_2_REG"_s},
        {uR"((1[0-2]|0?[0-9]))"_s, u"MONTH_D_REG"_s},
        {uR"((1[0-2]|0[0-9]))"_s, u"MONTH_D_2_REG"_s},
        {uR"(([^\d\s\-\\]*))"_s, u"MONTH_W_REG"_s},
        {uR"(([1|2][0-9]|3[0-1]|0?[0-9]))"_s, u"DAY_REG"_s},
        {uR"(([1|2][0-9]|3[0-1]|0[0-9]))"_s, u"DAY_2_REG"_s},
        {uR"((2[0-4]|1[0-9]|0?[0-9]))"_s, u"HOUR_REG"_s},
        {uR"(([0-5]?[0-9]))"_s, u"MINUTE_REG"_s},
        {uR"((0?[0-9]|[1-5][0-9]))"_s, u"SECOND_REG"_s},
        {uR"((\d))"_s, u"F1_REG"_s},
        {uR"((\d{3}))"_s, u"F3_REG"_s},
        {uR"((\d{6}))"_s, u"F6_REG"_s},
        {uR"((\d{7}))"_s, u"F7_REG"_s},
        {uR"((\d{9}))"_s, u"F9_REG"_s},
    };
    return table;
}

// The capturing groups of a pattern, each with its parentheses, in the order PCRE numbers them.
// Escapes and character classes are skipped so that "\(" or "[(]" start no group.
QStringList groupsOfPattern(const QString &pattern)
{
    QStringList groups;
    QList<std::pair<qsizetype, qsizetype>> open; // (position, group slot)
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\') {
            ++i;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'(') {
            open.append({i, groups.size()});
            groups.append(QString());
        } else if (c == u')' && !open.isEmpty()) {
            const auto [start, slot] = open.takeLast();
            groups[slot] = pattern.mid(start, i - start + 1);
        }
    }
    return groups;
}

// The text inside ISODate("..."); the value itself when it is not written so.
QString isoDateInner(const QString &value)
{
    const QString open = u"ISODate(\""_s;
    const qsizetype start = value.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return value;
    const qsizetype end = value.indexOf(u"\")"_s, start + open.size());
    if (end < 0)
        return value;
    return value.mid(start + open.size(), end - start - open.size());
}

// Whether any of the four characters at `at` is a "T", tested on them as one word: most values
// have no "T", and the usual date is ruled out in a few words instead of character by character.
// A unit of the word is zero after the XOR exactly where a "T" stood.
bool HasTAmongFour(const char16_t *at)
{
    constexpr quint64 ones = 0x0001000100010001;
    constexpr quint64 highs = 0x8000800080008000;
    quint64 word = 0;
    std::memcpy(&word, at, sizeof word);
    word ^= ones * u'T';
    return ((word - ones) & ~word & highs) != 0;
}

// The time of day of a serial's fraction, rounded to the millisecond.
QTime timeOfSerial(double serial)
{
    const double fraction = std::fabs(serial - std::trunc(serial));
    const qint64 ms = qRound64(fraction * 86400000.0);
    return QTime::fromMSecsSinceStartOfDay(int(qMin<qint64>(ms, 86399999)));
}

// Reads a spreadsheet serial: days since 30 December 1899, the fraction being the time of day.
// The plain "." notation of the detection patterns comes first, then the user's own; grouping
// separators are refused in both, or "1.234" would read as 1234 where "." groups thousands.
bool readSerial(const QString &text, double &serial)
{
    bool ok = false;
    for (QLocale locale : {QLocale::c(), QLocale()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        serial = locale.toDouble(text.trimmed(), &ok);
        if (ok)
            return true;
    }
    return false;
}

// Whether a serial is written with a time part, in either notation readSerial accepts.
bool hasFraction(const QString &text)
{
    return text.contains(u'.') || text.contains(QLocale().decimalPoint());
}

QDateTime dateTimeOfSerial(double serial)
{
    // The dates a serial can name: 1 January 1 to 31 December 9999.
    constexpr double MinSerial = -693593.0;
    constexpr double MaxSerial = 2958466.0;
    if (!(serial >= MinSerial && serial < MaxSerial))
        throw Exception(u"'%1' is not a valid date and time"_s.arg(QString::number(serial, 'g', 15)));
    const QDate epoch(1899, 12, 30);
    if (serial < 0) {
        // Before the epoch the whole days count back while the fraction is still the time of
        // day: -1.25 is 29 December 1899, 06:00.
        return QDateTime(epoch.addDays(qint64(std::trunc(serial))), timeOfSerial(serial));
    }
    // Date and time come from one rounding, so 0.9999999999 of a day moves to the next midnight
    // instead of staying on its day at 23:59:59.999.
    const qint64 ms = qRound64(serial * 86400000.0);
    return QDateTime(epoch.addDays(ms / 86400000),
                     QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
}

} // namespace

TDateFormatParser::TDateFormatParser()
    : FDetector(std::make_unique<TDateFormatDetector>()),
      FTranslator(std::make_unique<TDateLocaleTranslator>())
{
    for (const TDateFormatPattern &row : FDetector->Formats())
        FPatternOfFormat.insert(row.FormatName, row.Pattern);
}

TDateFormatParser::~TDateFormatParser() = default;

void TDateFormatParser::SetLocale(const QLocale &locale)
{
    FTranslator = std::make_unique<TDateLocaleTranslator>(locale);
    ClearCaches();
}

// The kind's formats and display names come from virtual operations, which a constructor cannot
// reach in the kind, so they are gathered on first use.
void TDateFormatParser::EnsureFormats()
{
    if (FFormatsReady)
        return;
    FFormatsReady = true;
    FFormatList = {AutoDetect};
    for (const TDateFormatPattern &row : FDetector->Formats()) {
        const QString display = GetDisplayFormat(row.FormatName);
        if (!FDisplayMap.contains(display))
            FDisplayMap.insert(display, row.FormatName);
        FFormatList.append(display);
    }
    InitFormats();
}

QStringList TDateFormatParser::GetFormatList()
{
    EnsureFormats();
    return FFormatList;
}

QStringList TDateFormatParser::KindFormats()
{
    EnsureFormats();
    return FKindFormats;
}

QString TDateFormatParser::PatternOfFormat(const QString &format) const
{
    return FPatternOfFormat.value(format);
}

QString TDateFormatParser::GetDefaultFormat() const
{
    return GetDisplayFormat(u"yyyy-mm-dd hh24:mi:ss"_s);
}

QString TDateFormatParser::GetDisplayFormat(const QString &format) const
{
    return format;
}

QString TDateFormatParser::TranslateFormat(const QString &text) const
{
    return text;
}

void TDateFormatParser::InitFormats() {}
void TDateFormatParser::RewriteValue() {}
void TDateFormatParser::CleanValue() {}

void TDateFormatParser::ClearCaches()
{
    FMonthNameCache.clear();
    FAMPMCache.clear();
}

int TDateFormatParser::ExpandTwoDigitYear(int year)
{
    return year < 30 ? 2000 + year : 1900 + year;
}

QString TDateFormatParser::ConvertDateText(const QString &text, const QString &format)
{
    EnsureFormats();
    FValue = text;
    if (!SharesText(FFormat, format))
        FFormat = format;
    if (FValue.isEmpty())
        return FValue;
    ResolveFormat(format);
    if (Traits().Kind)
        RewriteValue();
    else if (Traits().Serial)
        ConvertSpreadsheetSerial();
    CleanValue();
    return FValue;
}

// A run converts value after value under the same format: its resolution is kept, and being
// the same string each time, keeps its traits valid.
void TDateFormatParser::ResolveFormat(const QString &format)
{
    if (FLastFormatKnown && (SharesText(format, FLastFormat) || format == FLastFormat)) {
        if (!SharesText(FResolvedFormat, FLastResolved))
            FResolvedFormat = FLastResolved;
        return;
    }
    FLastFormatKnown = false;
    if (format.toLower() == DetectPerRecord) {
        FResolvedFormat = FDetector->Detect(FValue);
        return;
    }
    FResolvedFormat = FDisplayMap.value(format, format);
    FLastFormat = format;
    FLastResolved = FResolvedFormat;
    FLastFormatKnown = true;
}

const TDateFormatParser::TFormatTraits &TDateFormatParser::UpdateTraits()
{
    const QString &f = FResolvedFormat;
    FTraits.Format = f;
    FTraits.Kind = FKindFormats.contains(f);
    FTraits.Serial = f == ExcelDateTime || f == ExcelDate || f == ExcelTime;
    FTraits.ISO = f == ISODate;
    FTraits.Month = f.contains(u"MON"_s, Qt::CaseInsensitive);
    FTraits.AMPM = f.contains(u"AM"_s);
    FTraits.Zone = f.contains(u"TZR"_s) || FTraits.ISO;
    FTraits.Fraction = f.contains(u'f') || FTraits.ISO;
    FTraits.Weekday = f.contains(u"dy"_s);
    FTraits.WeekdayComma = f.contains(u"dy,"_s);
    FTraits.CleanUp = FTraits.Month || FTraits.AMPM || FTraits.ISO || FTraits.Zone || FTraits.Fraction
                      || FTraits.Weekday;
    return FTraits;
}

void TDateFormatParser::ConvertSpreadsheetSerial()
{
    double serial = 0;
    // Text that is no number is handed on as it is: the destination rejects it and the row is
    // reported, where reading it as serial 0 would have written midnight in its place.
    if (!readSerial(FValue, serial))
        return;
    const QDateTime dateTime = dateTimeOfSerial(serial);
    // Serials below one are times of day; negative ones are dates before the epoch.
    if (serial >= 0 && serial < 1)
        FValue = dateTime.time().toString(u"HH:mm:ss"_s);
    else if (hasFraction(FValue))
        FValue = dateTime.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    else
        FValue = dateTime.toString(u"yyyy-MM-dd"_s);
}

QString TDateFormatParser::DetectFormat(const QString &text)
{
    ClearCaches();
    return FDetector->Detect(text);
}

QString TDateFormatParser::DetectDisplayFormat(const QString &text)
{
    const QString format = DetectFormat(text);
    if (format.toUpper() == u"CANNOT DETECT"_s)
        return GetDefaultFormat();
    return GetDisplayFormat(format);
}

QString TDateFormatParser::DetectColumn(const QList<QStringList> &rows, int index)
{
    QString result = u"CANNOT DETECT"_s;
    if (rows.isEmpty() || index < 0 || index >= rows.first().size())
        return result;
    for (const QStringList &row : rows) {
        const QString value = row.value(index);
        if (!value.isEmpty())
            result = DetectFormat(value);
    }
    return result;
}

QString TDateFormatParser::DetectColumnOrDefault(const QList<QStringList> &rows, int index)
{
    const QString defaultFormat = GetDefaultFormat();
    QString result = defaultFormat;
    if (rows.isEmpty() || index < 0 || index >= rows.first().size())
        return result;
    for (const QStringList &row : rows) {
        const QString value = row.value(index);
        if (!value.isEmpty() && value.toUpper() != u"N/A"_s)
            result = DetectFormat(value);
    }
    if (result.toUpper() == TDateFormatDetector::CannotDetect.toUpper())
        return defaultFormat;
    return result == defaultFormat ? result : GetDisplayFormat(result);
}

const TDateFormatParser::TFormatReader *TDateFormatParser::ReaderOfFormat(const QString &format)
{
    auto cached = FReaders.constFind(format);
    if (cached != FReaders.constEnd())
        return cached->get();
    const QString pattern = FPatternOfFormat.value(format);
    if (pattern.isEmpty())
        return nullptr;
    auto reader = std::make_shared<TFormatReader>(TFormatReader{TPcreRegex(pattern), {}});
    for (const QString &group : groupsOfPattern(pattern))
        reader->Tokens.append(tokenTable().value(group));
    FReaders.insert(format, reader);
    return reader.get();
}

bool TDateFormatParser::ReadDateParts(const QString &text, const QString &format, TDateParts &parts)
{
    const TFormatReader *reader = ReaderOfFormat(format);
    if (!reader)
        return false;
    const TPcreMatch match = reader->Regex.Match(text);
    if (!match.HasMatch())
        return false;

    parts = TDateParts();
    for (qsizetype i = 0; i < reader->Tokens.size() && i < match.GroupCount(); ++i) {
        const QString value = match.Captured(int(i) + 1).trimmed();
        const QString &token = reader->Tokens.at(i);
        if (value.isEmpty() || token.isEmpty())
            continue;
        if (token == u"YEAR_4_REG"_s) {
            parts.Year = value.toInt();
        } else if (token == u"YEAR_2_REG"_s) {
            // After the year, two digits are the hundredths of "ss.ff".
            if (parts.Year < 0)
                parts.Year = ExpandTwoDigitYear(value.toInt());
            else
                parts.Fraction = value;
        } else if (token.startsWith(u"MONTH_D"_s)) {
            parts.Month = value.toInt();
        } else if (token == u"MONTH_W_REG"_s) {
            parts.Month = FTranslator->MonthNumber(value);
        } else if (token.startsWith(u"DAY"_s)) {
            parts.Day = value.toInt();
        } else if (token == u"HOUR_REG"_s) {
            // Later hour and minute groups belong to a zone offset.
            if (parts.Hour < 0)
                parts.Hour = value.toInt();
        } else if (token == u"MINUTE_REG"_s) {
            if (parts.Minute < 0)
                parts.Minute = value.toInt();
        } else if (token == u"SECOND_REG"_s) {
            parts.Second = value.toInt();
        } else if (token.contains(u'F')) {
            parts.Fraction = value;
        }
    }

    const QString marker = FTranslator->TranslateAMPM(text).toUpper();
    if (marker.contains(u"PM"_s) && parts.Hour >= 1 && parts.Hour <= 11)
        parts.Hour += 12;
    else if (marker.contains(u"AM"_s) && parts.Hour == 12)
        parts.Hour = 0;
    return true;
}

QDateTime TDateFormatParser::ParseDateTime(const QString &text, const QString &format)
{
    EnsureFormats();
    const QString resolved = format.toLower() == DetectPerRecord ? FDetector->Detect(text)
                                                                 : FDisplayMap.value(format, format);
    if (resolved == ExcelDateTime || resolved == ExcelDate || resolved == ExcelTime) {
        double serial = 0;
        if (!readSerial(text, serial))
            throw Exception(u"'%1' is not a valid date and time"_s.arg(text));
        return dateTimeOfSerial(serial);
    }
    if (resolved == ISODate) {
        const QString inner = isoDateInner(text);
        return ParseDateTime(inner, FDetector->Detect(inner));
    }

    TDateParts parts;
    if (!ReadDateParts(text, resolved, parts))
        throw Exception(u"'%1' does not match the date format %2"_s.arg(text, format));

    // The fraction is a decimal part of the second: ".5" is 500 ms and ".1234567" 123 ms.
    const int ms = parts.Fraction.isEmpty() ? 0 : parts.Fraction.left(3).leftJustified(3, u'0').toInt();
    QDate date(parts.Year < 0 ? 1900 : parts.Year, parts.Month < 0 ? 1 : parts.Month,
               parts.Day < 0 ? 1 : parts.Day);
    int hour = qMax(parts.Hour, 0);
    const int minute = qMax(parts.Minute, 0);
    const int second = qMax(parts.Second, 0);
    // 24:00:00 is the end of the day, the first moment of the next.
    if (hour == 24 && minute == 0 && second == 0 && ms == 0) {
        hour = 0;
        date = date.addDays(1);
    }
    const QTime time(hour, minute, second, ms);
    if (!date.isValid() || !time.isValid())
        throw Exception(u"'%1' is not a valid date and time"_s.arg(text));
    return QDateTime(date, time);
}

void TDateFormatParser::TranslateMonthNames()
{
    // Only formats with month words enter the cache.
    if (!Traits().Month)
        return;
    if (!FMonthNameCache.contains(FResolvedFormat)) {
        if (!FTranslator->HasLocalMonth(FValue))
            return;
        FMonthNameCache.insert(FResolvedFormat);
    }
    FValue = FTranslator->TranslateMonths(FValue);
}

void TDateFormatParser::TranslateAMPMNames()
{
    // Only formats with a 12-hour marker enter the cache.
    if (!Traits().AMPM)
        return;
    if (!FAMPMCache.contains(FResolvedFormat)) {
        if (!FTranslator->HasLocalAMPM(FValue))
            return;
        FAMPMCache.insert(FResolvedFormat);
    }
    FValue = FTranslator->TranslateAMPM(FValue);
}

void TDateFormatParser::StripISODate()
{
    if (Traits().ISO)
        FValue = isoDateInner(FValue);
}

void TDateFormatParser::StripZone()
{
    if (!Traits().Zone)
        return;
    static const TPcreRegex zone(uR"([+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)"_s);
    const TPcreMatch match = zone.Match(FValue);
    if (match.HasMatch()) {
        const int start = match.CapturedStart(0);
        const QString offset = match.Captured(0);
        // The offset follows a time of day, and an unsigned one stands apart from it: otherwise
        // the digits are the value's own day, minutes or seconds (a value without a zone under a
        // zone format) and must stay.
        const QString before = FValue.left(start);
        const bool signedOffset = offset.startsWith(u'+') || offset.startsWith(u'-');
        const bool standsApart = start > 0 && (before.back().isSpace() || before.back().isLetter());
        if (before.contains(u':') && (signedOffset || standsApart))
            FValue = before.trimmed();
    }
    for (const QString &suffix : {u"GMT"_s, u"UTC"_s}) {
        if (FValue.endsWith(suffix))
            FValue = FValue.chopped(suffix.size()).trimmed();
    }
}

void TDateFormatParser::StripZ()
{
    if (FValue.endsWith(u'Z'))
        FValue.chop(1);
}

void TDateFormatParser::StripFraction()
{
    if (!Traits().Fraction)
        return;
    // The fraction follows a whole time of day; without that anchor the seconds of a value that
    // has no fraction ("…T10:20:30") would be taken for one.
    static const TPcreRegex fraction(uR"(\d{1,2}[:.]\d{1,2}[:.]\d{1,2}([\:|\.]\d{1,9})\s?[A|a|P|p]?[M|m]?$)"_s);
    const TPcreMatch match = fraction.Match(FValue);
    if (match.HasMatch())
        FValue.remove(match.CapturedStart(1), match.Captured(1).size());
}

void TDateFormatParser::ReplaceT()
{
    // Only the "T" between date and time: a "T" in a month or weekday word ("OCT", "Tue") stays.
    const auto *chars = reinterpret_cast<const char16_t *>(FValue.constData());
    const qsizetype size = FValue.size();
    qsizetype i = 1;
    while (i + 4 < size && !HasTAmongFour(chars + i))
        i += 4;
    for (; i + 1 < size; ++i) {
        if (chars[i] == u'T' && QChar(chars[i - 1]).isDigit() && QChar(chars[i + 1]).isDigit()) {
            FValue[i] = u' ';
            return;
        }
    }
}

void TDateFormatParser::StripWeekday()
{
    if (!Traits().Weekday)
        return;
    const QChar separator = Traits().WeekdayComma ? u',' : u' ';
    const qsizetype at = FValue.indexOf(separator);
    if (at >= 0)
        FValue = FValue.mid(at + 1).trimmed();
}
