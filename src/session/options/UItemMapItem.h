// One pair of a tables-to-tables table map.
#pragma once

#include <QString>

struct TItemMapItem
{
    // Excluded pairs are not converted and are dropped when the session is loaded again.
    bool Include = true;
    QString SourceName;
    // A destination table, or "To Be Created" (any case) for one named after the source.
    QString DestName;

    static bool IsToBeCreated(const QString &DestName)
    {
        return DestName.compare(QLatin1String("To Be Created"), Qt::CaseInsensitive) == 0;
    }

    friend bool operator==(const TItemMapItem &A, const TItemMapItem &B)
    {
        return A.Include == B.Include && A.SourceName == B.SourceName && A.DestName == B.DestName;
    }
};
