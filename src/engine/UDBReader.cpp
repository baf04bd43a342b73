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

QString TDBReader::SafeFileStem(const QString &Name)
{
    // A table name may hold anything: separators, "..", control characters, characters that
    // Windows refuses in file names. Each becomes "_", so the file stays in its folder; dots go
    // too, so no ".." and no hidden file can come of it.
    static const QString refused = QStringLiteral("/\\:*?\"<>|.");
    QString stem = Name.toLower();
    for (QChar &c : stem) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            c = QLatin1Char('_');
    }
    // Windows drops blanks at the end of a file name.
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    constexpr int longest = 120;
    return stem.left(longest);
}

QString TDBReader::GetBadFileName() const
{
    return GetBadFileFolder() + QLatin1Char('/') + SafeFileStem(TableName) + QStringLiteral("_bad.csv");
}
