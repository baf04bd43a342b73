// How many rows the database readers fetch per round trip.
#pragma once

#include <QString>

// The read buffer from the program's "config.ini", read once at start-up.
class TDBReadSettings
{
public:
    static constexpr int DefaultReadBuffer = 50;

    // Reads the read buffer from the INI file ConfigFile: the integer ReadBuffer of section
    // DBRead, and when that gives the default, ReadBuffer of section Unload, where older
    // versions kept it. A missing file gives the default.
    static void LoadFromFile(const QString &ConfigFile);

    // The value as configured.
    static int ReadBuffer();
    // The rows a reader fetches at a time: the read buffer, or the default when the read buffer
    // lies outside 1 to 65,535.
    static int FetchRows();
};
