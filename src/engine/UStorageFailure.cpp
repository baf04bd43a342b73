#include "engine/UStorageFailure.h"

#include <QStringList>

bool TStorageFailure::IsStorageMessage(const QString &Message)
{
    static const QStringList marks{
        // The operating system's words (strerror) for a write that found no room or failed.
        QStringLiteral("No space left on device"), QStringLiteral("File too large"),
        QStringLiteral("Disk quota exceeded"), QStringLiteral("Input/output error"),
        QStringLiteral("Read-only file system"),
        // The Access engine's words for a file at its limit and for a commit that did not last.
        QStringLiteral("2 GB limit"), QStringLiteral("has no room for another page"),
        QStringLiteral("a commit written in the background failed"), QStringLiteral("no more changes are accepted"),
        // SQLite's.
        QStringLiteral("database or disk is full"), QStringLiteral("disk I/O error")};
    for (const QString &mark : marks) {
        if (Message.contains(mark, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
