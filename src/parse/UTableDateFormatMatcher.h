// The date format matcher of a database destination table.
#pragma once

#include "parse/UDateFormatMatcher.h"

#include <functional>

/// Matches for a destination table: a field takes a date format when the table structure gives
/// it a date/time type, and the structure's own parser detects the format.
///
/// The structure is reached through two callbacks rather than by type, so that value parsing does
/// not depend on the database layer; the destination options bind them to the structure's
/// `IsDateTimeField` and `DateFormatParser`.
class TTableDateFormatMatcher : public TDateFormatMatcher
{
public:
    using TIsDateField = std::function<bool(const QString &name)>;
    using TParserSource = std::function<TDateFormatParser *()>;

    TTableDateFormatMatcher(TIsDateField isDateField, TParserSource parser);

    TDateFormatParser *GetParser() const override;
    bool IsEnabled() const override;
    bool IsDateField(const QString &name) const override;

private:
    TIsDateField FIsDateField;
    TParserSource FParser;
};
