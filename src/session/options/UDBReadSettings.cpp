/*
 * Keeps the read buffer in a function-local static that starts at the default. LoadFromFile
 * replaces it, and FetchRows checks its range for the readers.
 */
#include "session/options/UDBReadSettings.h"

#include "app/UMyIniFile.h"

#include <QFileInfo>

namespace {

const int kMaxFetchRows = 65535;

int &ReadBufferValue()
{
    static int value = TDBReadSettings::DefaultReadBuffer;
    return value;
}

} // namespace

void TDBReadSettings::LoadFromFile(const QString &ConfigFile)
{
    int value = DefaultReadBuffer;
    if (QFileInfo::exists(ConfigFile)) {
        const TMyIniFile ini(ConfigFile);
        const QString key = QStringLiteral("ReadBuffer");
        value = ini.ReadInteger(QStringLiteral("DBRead"), key, DefaultReadBuffer);
        // A value equal to the default, whether stated or missing, falls through to section
        // Unload. For example, DBRead ReadBuffer=50 with Unload ReadBuffer=200 gives 200.
        if (value == DefaultReadBuffer)
            value = ini.ReadInteger(QStringLiteral("Unload"), key, DefaultReadBuffer);
    }
    ReadBufferValue() = value;
}

int TDBReadSettings::ReadBuffer()
{
    return ReadBufferValue();
}

int TDBReadSettings::FetchRows()
{
    const int value = ReadBufferValue();
    // 0, negative values and values such as 70000 give 50; 1 through 65535 pass unchanged.
    return value >= 1 && value <= kMaxFetchRows ? value : DefaultReadBuffer;
}
