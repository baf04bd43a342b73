// The text form of one source table's column-to-field mapping.
#pragma once

#include <QString>

class TSourceOptions;
class TDestOptions;

// One entry per source column, in source column order, joined by "|":
// Selected;ColumnName;DestField;DateFormat;Marked, the flags as "-1" or "0". Entry i belongs to
// column i; the column name is kept for readers of the file, not for matching.
class TFieldsMapStringTranslator
{
public:
    // The mapping of Source's selected columns to Dest's fields.
    static QString ToText(const TSourceOptions &Source, const TDestOptions &Dest);
    // Clears Source's selection and Dest's fields, then selects and maps what Text says.
    static void FromText(const QString &Text, TSourceOptions &Source, TDestOptions &Dest);
};
