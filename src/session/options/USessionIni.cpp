/*
 * Two small helpers for session files: one reads a key with fallback to older key names, the other
 * searches a file's whole text.
 */
#include "session/options/USessionIni.h"

#include "app/UMyIniFile.h"

#include <QFile>

QString ReadStringOrOlder(const TMyIniFile &Ini, const QString &Section, const QString &Key,
                          const QStringList &OlderKeys)
{
    QString value = Ini.ReadString(Section, Key, QString());
    // The emptiness test runs before each read, so older keys are read only while no value has
    // been found yet, and the loop stops at the first non-empty one.
    for (const QString &older : OlderKeys) {
        if (!value.isEmpty())
            break;
        value = Ini.ReadString(Section, older, QString());
    }
    return value;
}

bool FileTextContains(const QString &FileName, const QString &Text)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is decoded as UTF-8 before the search.
    return QString::fromUtf8(file.readAll()).contains(Text);
}
