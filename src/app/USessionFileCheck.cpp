#include "app/USessionFileCheck.h"

#include "app/UMyIniFile.h"
#include "session/UConvertSession.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString Section = QStringLiteral("Load");

// The kind of a file without a `ConvertType` key follows its extension.
QString KindOfExtension(const QString &FileName)
{
    const QString suffix = QFileInfo(FileName).suffix();
    if (suffix == QLatin1String("ula"))
        return QStringLiteral("TableSetToTableSet");
    if (suffix == QLatin1String("uls"))
        return QStringLiteral("TableSetToTable");
    if (suffix == QLatin1String("ulq"))
        return QStringLiteral("QueryToTable");
    return QStringLiteral("TableToTable");
}

// A table destination stores its load type as 0 to 3; the tables-to-tables destination as a
// word, or as "0" (Replace) and "1" (Append) in files of older versions.
QString CheckLoadType(const QString &Kind, const QString &Value)
{
    if (Value.isEmpty())
        return QString();
    if (Kind == QLatin1String("TableSetToTableSet")) {
        static const QStringList words{QStringLiteral("Replace"), QStringLiteral("Append"), QStringLiteral("Struct Only"),
                                       QStringLiteral("0"), QStringLiteral("1")};
        if (words.contains(Value))
            return QString();
        return QStringLiteral("LoadType \"") + Value
               + QStringLiteral("\" is not a load type (Replace, Append or Struct Only; 0 or 1 in older files)");
    }
    static const QStringList numbers{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    if (numbers.contains(Value))
        return QString();
    return QStringLiteral("LoadType \"") + Value
           + QStringLiteral("\" is not a load type (0 Append, 1 Replace, 2 Update, 3 Upsert)");
}

} // namespace

QString TSessionFileCheck::CheckFile(const QString &FileName)
{
    const TMyIniFile ini(FileName);
    if (!ini.SectionExists(Section))
        return QStringLiteral("it has no [Load] section");
    static const QStringList kinds{QStringLiteral("TableToTable"), QStringLiteral("QueryToTable"),
                                   QStringLiteral("TableSetToTable"), QStringLiteral("TableSetToTableSet")};
    QString kind = ini.ReadString(Section, QStringLiteral("ConvertType"), QString()).trimmed();
    if (kind.isEmpty())
        kind = KindOfExtension(FileName);
    else if (!kinds.contains(kind))
        return QStringLiteral("ConvertType \"") + kind + QStringLiteral("\" is not a convert type (")
               + kinds.join(QStringLiteral(", ")) + QLatin1Char(')');
    return CheckLoadType(kind, ini.ReadString(Section, QStringLiteral("LoadType"), QString()).trimmed());
}

QString TSessionFileCheck::CheckSession(TConvertSession &Session)
{
    if (Session.GetItemCount() <= 0)
        return QStringLiteral("it names nothing to convert");
    return QString();
}
