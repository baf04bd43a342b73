// The program's own settings in the user's settings store.
#pragma once

#include <QString>

/// The key of the program's settings: "Software\Marrowby\Quillmoor". Recent-file lists and
/// other settings live in sub-keys of it.
QString AppRegistryKey();

/// Whether the launcher is shown at start; true unless the user ticked "Do not show on start".
extern bool ShowLaunch;

/// Reads `ShowLaunch` from the value `NotShowLaunch` ("-1" or "0"); an empty or unreadable value
/// (as on a fresh profile, where reading creates it empty) leaves the launcher shown.
void LoadAppSettings();
/// Writes `NotShowLaunch` as "-1" when `ShowLaunch` is false, else "0".
void SaveAppSettings();
