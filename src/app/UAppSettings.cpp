/*
 * Keeps the launcher flag in memory, true until loaded, and stores it inverted as the
 * NotShowLaunch value under the program's settings key.
 */
#include "UAppSettings.h"

#include "URegistryUtil.h"
#include "util/BoolText.h"

namespace {

const QString kNotShowLaunch = QStringLiteral("NotShowLaunch");

} // namespace

bool ShowLaunch = true;

QString AppRegistryKey()
{
    return QStringLiteral("Software\\Marrowby\\Quillmoor");
}

void LoadAppSettings()
{
    ShowLaunch = !StrToBoolDef(ReadRegString(AppRegistryKey(), kNotShowLaunch), false);
}

void SaveAppSettings()
{
    WriteRegString(AppRegistryKey(), kNotShowLaunch, BoolToStr(!ShowLaunch));
}
