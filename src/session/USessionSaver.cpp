#include "session/USessionSaver.h"

#include "session/UTaskSession.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool TSessionSaver::ShouldAskToSave(const TTaskSession &Session)
{
    return !Session.IsEmpty() && Session.IsModified();
}

QString TSessionSaver::CompleteFileName(const QString &Entered, const QString &DefaultExt)
{
    QString name = Entered.trimmed();
    if (name.isEmpty())
        return QString();
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               + QStringLiteral("/Quillmoor");
        QDir().mkpath(folder);
        name = folder + QLatin1Char('/') + name.replace(QLatin1Char(' '), QLatin1Char('_'));
    }
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + DefaultExt;
    return name;
}

QString TSessionSaver::DescriptionCaption(const TTaskSession &Session)
{
    QString caption = Session.GetCaption();
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    return QStringLiteral("Save Session (") + caption + QLatin1Char(')');
}
