// Date parsing for SQLite destinations.
#pragma once

#include "parse/UDateFormatParser.h"

/// Rebuilds every date it can read as year-first text with two-digit parts
/// ("2019-03-07 09:05:00.123"), the form SQLite's date and time functions understand and that
/// sorts in date order.
class TSqliteDateFormatParser : public TDateFormatParser
{
protected:
    /// Every detectable format except the spreadsheet serials and the month-only "yyyymm".
    void InitFormats() override;
    /// Reads the value through its format's pattern and writes the parts back year first; a
    /// value that does not match, or whose month word is unknown, stays as it is. An "ISODate"
    /// value is unwrapped and its inner date read in the form it is detected in.
    void RewriteValue() override;
    /// Trims the value.
    void CleanValue() override;
};
