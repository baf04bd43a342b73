#include "USqliteDateFormatParser.h"

#include "parse/UDateFormatDetector.h"

using namespace Qt::StringLiterals;

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

void TSqliteDateFormatParser::InitFormats()
{
    for (const TDateFormatPattern &row : Detector().Formats()) {
        if (!row.FormatName.toLower().contains(u"excel"_s) && row.FormatName != u"yyyymm"_s)
            FKindFormats.append(row.FormatName);
    }
}

void TSqliteDateFormatParser::RewriteValue()
{
    if (FResolvedFormat == u"ISODate"_s) {
        // The document-database wrapper would be stored as text; the date inside is read in
        // its own form instead.
        StripISODate();
        FResolvedFormat = Detector().Detect(FValue);
    }
    // The patterns are anchored; blanks around a value must not keep it from being read.
    FValue = FValue.trimmed();
    TranslateAMPMNames();
    TranslateMonthNames();
    TDateParts parts;
    if (!ReadDateParts(FValue, FResolvedFormat, parts) || parts.Month == 0)
        return;

    // SQLite reads only zero-padded parts ("2019-03-07", not "2019-3-7"); the year keeps its
    // four digits.
    QString result;
    if (parts.Year >= 0) {
        result = QString::number(parts.Year).rightJustified(4, u'0');
        if (parts.Month >= 0)
            result += u'-' + twoDigits(parts.Month);
        if (parts.Day >= 0)
            result += u'-' + twoDigits(parts.Day);
    }
    if (parts.Hour >= 0) {
        result += u' ' + twoDigits(parts.Hour);
        if (parts.Minute >= 0)
            result += u':' + twoDigits(parts.Minute);
        if (parts.Second >= 0)
            result += u':' + twoDigits(parts.Second);
        if (!parts.Fraction.isEmpty())
            result += u'.' + parts.Fraction;
    }
    FValue = result;
}

void TSqliteDateFormatParser::CleanValue()
{
    FValue = FValue.trimmed();
}
