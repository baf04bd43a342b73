/*
 * Checks a session file's settings and its loaded session for the problems an unattended run must
 * report. CheckFile reads the "Load" section and settles the kind from ConvertType or else the
 * extension. It then lets the destination options parse LoadType. CheckSession only counts items.
 */
#include "app/USessionFileCheck.h"

#include "app/UMyIniFile.h"
#include "session/UConvertSession.h"
#include "session/options/UDestBatchDBOptions.h"
#include "session/options/UDestTableOptions.h"
#include "util/Exception.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString Section = QStringLiteral("Load");

// The kind of a file without a `ConvertType` key follows its extension.
QString KindOfExtension(const QString &FileName)
{
    const QString suffix = QFileInfo(FileName).suffix();
    // Any other extension, or none, counts as TableToTable.
    if (suffix == QLatin1String("ula"))
        return QStringLiteral("TableSetToTableSet");
    if (suffix == QLatin1String("uls"))
        return QStringLiteral("TableSetToTable");
    if (suffix == QLatin1String("ulq"))
        return QStringLiteral("QueryToTable");
    return QStringLiteral("TableToTable");
}

// The load type as the session's destination options will read it, so that the check and the
// run agree on what is valid.
QString CheckLoadType(const TMyIniFile &Ini, const QString &Kind)
{
    try {
        // Only the thrown message matters; the parsed type is discarded. TableSetToTableSet uses
        // the batch options, the other three kinds the table options.
        if (Kind == QLatin1String("TableSetToTableSet"))
            TDestBatchDBOptions::ReadLoadType(Ini, Section);
        else
            TDestTableOptions::ReadLoadType(Ini, Section);
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace

QString TSessionFileCheck::CheckFile(const QString &FileName)
{
    const TMyIniFile ini(FileName);
    if (!ini.SectionExists(Section))
        return QStringLiteral("it has no [Load] section");
    static const QStringList kinds{QStringLiteral("TableToTable"), QStringLiteral("QueryToTable"),
                                   QStringLiteral("TableSetToTable"), QStringLiteral("TableSetToTableSet")};
    // ConvertType is trimmed but matched exactly against the four kinds, so "tabletotable" is
    // reported; only an empty value falls back to the extension.
    QString kind = ini.ReadString(Section, QStringLiteral("ConvertType"), QString()).trimmed();
    if (kind.isEmpty())
        kind = KindOfExtension(FileName);
    else if (!kinds.contains(kind))
        return QStringLiteral("ConvertType \"") + kind + QStringLiteral("\" is not a convert type (")
               + kinds.join(QStringLiteral(", ")) + QLatin1Char(')');
    return CheckLoadType(ini, kind);
}

QString TSessionFileCheck::CheckSession(TConvertSession &Session)
{
    // A loaded session with no items would otherwise run and report success.
    if (Session.GetItemCount() <= 0)
        return QStringLiteral("it names nothing to convert");
    return QString();
}
