/*
 * Matches each source column name to a destination field index, giving -1 where no field fits.
 */
#include "ui/wizard/UFieldAutoMapper.h"

QList<int> TFieldAutoMapper::Map(const QStringList &SourceNames, const QStringList &DestFields)
{
    QList<int> result;
    result.reserve(SourceNames.size());
    const bool samePositions = DestFields.size() == SourceNames.size();
    // Each trimmed name is tried as is, then with '.', ':' and '\' turned into '_', both ignoring
    // case; e.g. "a.b" matches field "A_B". When both lists are equally long, an unmatched name
    // falls back to the field at its own position.
    for (int i = 0; i < SourceNames.size(); ++i) {
        const QString name = SourceNames.at(i).trimmed();
        int field = IndexOf(DestFields, name);
        if (field < 0)
            field = IndexOf(DestFields, CleanName(name));
        if (field < 0 && samePositions)
            field = i;
        result.append(field);
    }
    return result;
}

int TFieldAutoMapper::IndexOf(const QStringList &Fields, const QString &Name)
{
    for (int i = 0; i < Fields.size(); ++i) {
        if (Fields.at(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TFieldAutoMapper::CleanName(const QString &Name)
{
    QString cleaned = Name;
    for (QChar &c : cleaned) {
        if (c == u'.' || c == u':' || c == u'\\')
            c = u'_';
    }
    return cleaned;
}
