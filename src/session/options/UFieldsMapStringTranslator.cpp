/*
 * Turns a source table's column selection and its destination's fields into one text, and back
 * again. ToText walks every source column and finds the receiving field through the column's place
 * among the selected columns. FromText clears both sides and rebuilds them in entry order, so the
 * nth selected column meets the nth added field again.
 */
#include "session/options/UFieldsMapStringTranslator.h"

#include "session/options/UDestOptions.h"
#include "session/options/USourceOptions.h"
#include "util/BoolText.h"

#include <QStringList>

QString TFieldsMapStringTranslator::ToText(const TSourceOptions &Source, const TDestOptions &Dest)
{
    QStringList entries;
    const QStringList &columns = Source.GetColumnNames();
    for (int column = 0; column < columns.count(); ++column) {
        // The field index matches the column's place among the selected columns; a negative value
        // is taken as not selected.
        const int position = Source.IndexOfSelectedColumn(column);
        // An unselected column, or a selected one beyond the mapped fields, is written as an
        // unselected entry with an empty field and format. That way the entry count always equals
        // the column count.
        if (position < 0 || position >= Dest.GetFieldCount()) {
            entries.append(QStringList{BoolToStr(false), columns.at(column), QString(), QString(),
                                       BoolToStr(false)}
                               .join(QLatin1Char(';')));
            continue;
        }
        // NULLIF texts are not part of the entry.
        entries.append(QStringList{BoolToStr(true), columns.at(column), Dest.GetFieldName(position),
                                   Dest.GetDateFormat(position), BoolToStr(Dest.IsMarked(position))}
                           .join(QLatin1Char(';')));
    }
    return entries.join(QLatin1Char('|'));
}

void TFieldsMapStringTranslator::FromText(const QString &Text, TSourceOptions &Source,
                                          TDestOptions &Dest)
{
    // Both sides are cleared before the empty check, so an empty text leaves nothing selected and
    // no fields.
    Source.ClearColumnSelection();
    Dest.ClearFields();
    if (Text.isEmpty())
        return;
    const QStringList entries = Text.split(QLatin1Char('|'));
    for (int column = 0; column < entries.count(); ++column) {
        const QStringList parts = entries.at(column).split(QLatin1Char(';'));
        // An entry without a destination field cannot be mapped; the column stays out.
        if (parts.count() < 3 || !StrToBoolDef(parts.at(0), false) || parts.at(2).isEmpty())
            continue;
        // Selecting the column and adding its field in the same loop keeps both in the same order.
        Source.SelectColumn(column);
        TDestItemInfo info;
        info.FieldName = parts.at(2);
        // value() gives an empty text for missing trailing parts, so a three-part entry has no
        // date format and is unmarked.
        info.DateFormat = parts.value(3);
        info.Marked = StrToBoolDef(parts.value(4), false);
        // AddField drops the date format unless Dest's date matcher accepts the field.
        Dest.AddField(info);
    }
}
