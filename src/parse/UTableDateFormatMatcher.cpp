/*
 * Adapts the two callbacks given at construction to the matcher interface; an empty callback means
 * no parser and no date field.
 */
#include "UTableDateFormatMatcher.h"

TTableDateFormatMatcher::TTableDateFormatMatcher(TIsDateField isDateField, TParserSource parser)
    : FIsDateField(std::move(isDateField)), FParser(std::move(parser))
{
}

TDateFormatParser *TTableDateFormatMatcher::GetParser() const
{
    return FParser ? FParser() : nullptr;
}

bool TTableDateFormatMatcher::IsEnabled() const
{
    return true;
}

bool TTableDateFormatMatcher::IsDateField(const QString &name) const
{
    return FIsDateField && FIsDateField(name);
}
