/*
 * Supplies the shared settings key, the service base address, the program's version text and the
 * request timeout used by the update and report code; the host and timeout come from settings
 * under the key, with built-in defaults.
 */
#include "ui/support/USupportService.h"

#include "app/URegistryUtil.h"

#include <QStringList>

#ifndef QM_VERSION
#error "QM_VERSION (the project version) must be defined by the build"
#endif

QString SupportRegKey()
{
    return QStringLiteral("Software\\Marrowby\\Quillmoor");
}

QString ServiceHost()
{
    QString host = RegValueExists(SupportRegKey(), QStringLiteral("ServiceHost"))
                       ? ReadRegString(SupportRegKey(), QStringLiteral("ServiceHost")).trimmed()
                       : QString();
    if (host.isEmpty())
        host = QStringLiteral("https://www.marrowby.com/");
    // The trailing slash lets callers append paths such as "versioncheck.php" directly.
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return host;
}

QString ProgramVersionText()
{
    QStringList parts = QStringLiteral(QM_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

int ServiceTimeoutMs()
{
    return ReadRegInteger(SupportRegKey(), QStringLiteral("ServiceTimeout"), 10000);
}
