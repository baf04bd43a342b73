/*
 * Proposes a date format for one file column: the parser detects it from the rows and shows it in
 * its own display notation, while undetectable columns, spreadsheet serials and "yyyymm" get an
 * empty proposal.
 */
#include "UFileDateFormatMatcher.h"

#include "parse/UDateFormatParser.h"

using namespace Qt::StringLiterals;

TFileDateFormatMatcher::TFileDateFormatMatcher(TDateFormatParser *parser) : FParser(parser) {}

TDateFormatParser *TFileDateFormatMatcher::GetParser() const
{
    return FParser;
}

QString TFileDateFormatMatcher::MatchColumn(int index, const QList<QStringList> &rows) const
{
    if (!FParser)
        return QString();
    const QString format = FParser->DetectColumn(rows, index);
    // The detection result is compared in upper case, so any spelling of "Cannot Detect" yields no
    // proposal.
    if (format.toUpper() == u"CANNOT DETECT"_s || format.contains(u"EXCEL"_s, Qt::CaseInsensitive)
        || format == u"yyyymm"_s)
        return QString();
    return FParser->GetDisplayFormat(format);
}

bool TFileDateFormatMatcher::IsEnabled() const
{
    return true;
}

bool TFileDateFormatMatcher::IsDateField(const QString &) const
{
    return true;
}
