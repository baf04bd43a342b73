// The automatic proposal of which destination field receives which source column.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// Proposes, for each source column in order, a destination field: the field of the same name
/// (letter case ignored, blanks around the source name dropped), else the field named like the
/// source with ".", ":" and "\" turned into "_", else - when both sides have as many columns -
/// the field at the column's own position.
class TFieldAutoMapper
{
public:
    /// One destination field index per source name; -1 where nothing fits.
    static QList<int> Map(const QStringList &SourceNames, const QStringList &DestFields);
    /// The index of Name in Fields, letter case ignored; -1 when absent.
    static int IndexOf(const QStringList &Fields, const QString &Name);
    /// Name with the characters that no field name of ours holds replaced by "_".
    static QString CleanName(const QString &Name);
};
