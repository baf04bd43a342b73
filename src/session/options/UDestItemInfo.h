// One mapped destination field with its per-field settings.
#pragma once

#include <QString>

struct TDestItemInfo
{
    QString FieldName;
    // A date pattern, or "auto detect".
    QString DateFormat;
    // The text that stands for NULL.
    QString NullIf;
    // Marked fields are left false by this program's field map pages.
    bool Marked = false;
};
