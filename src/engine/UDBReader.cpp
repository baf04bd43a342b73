#include "engine/UDBReader.h"

#include <QDir>
#include <QStandardPaths>

QString TDBReader::GetSourceDesc() const
{
    if (SourceKind.compare(QStringLiteral("Table"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("From Query: ") + Sql;
    if (!SchemaName.isEmpty())
        return QStringLiteral("From Table: ") + SchemaName + QLatin1Char('.') + TableName;
    return QStringLiteral("From Table: ") + TableName;
}

QString TDBReader::GetBadFileFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                           + QStringLiteral("/Quillmoor");
    QDir().mkpath(folder);
    return folder;
}

QString TDBReader::GetBadFileName() const
{
    return GetBadFileFolder() + QLatin1Char('/') + TableName.toLower() + QStringLiteral("_bad.csv");
}
