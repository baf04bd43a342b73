/*
 * The base matcher has no parser and is never enabled, so MatchFormat returns empty and
 * GetFormatList an empty list. Derived kinds override GetParser, IsEnabled and IsDateField to make
 * the chain produce proposals.
 */
#include "UDateFormatMatcher.h"

#include "parse/UDateFormatParser.h"

TDateFormatParser *TDateFormatMatcher::GetParser() const
{
    return nullptr;
}

QString TDateFormatMatcher::MatchColumn(int index, const QList<QStringList> &rows) const
{
    TDateFormatParser *parser = GetParser();
    // Without a parser the result is empty rather than the parser's default format.
    return parser ? parser->DetectColumnOrDefault(rows, index) : QString();
}

bool TDateFormatMatcher::IsEnabled() const
{
    return false;
}

bool TDateFormatMatcher::IsDateField(const QString &) const
{
    return false;
}

QString TDateFormatMatcher::MatchFormat(const QString &name, int index,
                                        const QList<QStringList> &rows) const
{
    if (!IsEnabled() || !IsDateField(name) || !GetParser())
        return QString();
    return MatchColumn(index, rows);
}

QStringList TDateFormatMatcher::GetFormatList() const
{
    TDateFormatParser *parser = GetParser();
    return parser ? parser->GetFormatList() : QStringList();
}
