// The date format matcher of a file destination.
#pragma once

#include "parse/UDateFormatMatcher.h"

/// Matches for a file destination: every field may take a date format, and only formats a file
/// can be written in are proposed — nothing for a column that cannot be detected, for spreadsheet
/// serials or for the month-only "yyyymm".
class TFileDateFormatMatcher : public TDateFormatMatcher
{
public:
    /// `parser` belongs to the file options and must outlive the matcher.
    explicit TFileDateFormatMatcher(TDateFormatParser *parser);

    TDateFormatParser *GetParser() const override;
    QString MatchColumn(int index, const QList<QStringList> &rows) const override;
    bool IsEnabled() const override;
    bool IsDateField(const QString &name) const override;

private:
    TDateFormatParser *FParser;
};
