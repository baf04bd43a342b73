// How the session files of one convert type are named, filed and remembered.
#pragma once

#include <QString>

// The file-level facts of a convert type's sessions. A convert type without registered settings
// gets a record of four empty strings.
struct TSessionFileSetting
{
    // Sub-key under "Software\Marrowby\Quillmoor\" of the type's recent-file list.
    QString RegistryKey;
    // Filter of the open and save dialogs, "Caption(*.ext)|*.ext".
    QString FileFilter;
    // Default extension without the point.
    QString FileExt;
    // The INI section that holds the session's keys.
    QString SectionName;

    friend bool operator==(const TSessionFileSetting &, const TSessionFileSetting &) = default;
};
