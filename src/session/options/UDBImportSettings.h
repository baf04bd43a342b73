// The column type that table creators use by default, when the user configured one.
#pragma once

#include <QString>

// The import settings from the program's "config.ini", read once at start-up.
class TDBImportSettings
{
public:
    // Reads DefaultFieldType of section DBImport from the INI file ConfigFile; a missing file or
    // key gives an empty text.
    static void LoadFromFile(const QString &ConfigFile);

    // The configured column type text; empty when table creators keep their own default.
    static QString DefaultFieldType();
};
