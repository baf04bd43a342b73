// Date parsing for Access destinations.
#pragma once

#include "parse/UDateFormatParser.h"

/// Turns date texts into forms the Access engine reads without doubt: forms it cannot read are
/// rewritten (run-together digits, "_" and ":" date separators, two-digit years), and every
/// value is cleaned of what it does not read (zones, fractions of a second, weekdays, local
/// month and AM/PM words). The result is bound as a text parameter and read by the engine.
class TAccessDateFormatParser : public TDateFormatParser
{
public:
    /// Formats as Access users write them: "hh24" shows as "hh" and fraction digits "f" as "n",
    /// so the default format reads "yyyy-mm-dd hh:mi:ss".
    QString GetDisplayFormat(const QString &format) const override;

protected:
    void InitFormats() override;
    /// Rewrites the value by its format; a value whose length does not fit the format stays as
    /// it is.
    void RewriteValue() override;
    void CleanValue() override;
};
