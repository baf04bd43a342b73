// The logger registry, the shared log-line writer and the application data folder.
#pragma once

#include "ULogger.h"

#include <QString>

/// The registry of named loggers. Loggers live from their first request to the end of the
/// process; the registry owns them. The `Global` logger always carries the debug buffer
/// (`TDebugHelper`).
class TLog
{
public:
    /// The logger registered under `name` (compared without regard to case), created and
    /// registered on first request.
    static TLogger *GetLogger(const QString &name);
    /// The program's own diagnostics: GetLogger("Global").
    static TLogger *Global() { return GetLogger(QStringLiteral("Global")); }
    /// The progress of a command-line run: GetLogger("cmdline").
    static TLogger *CmdLine() { return GetLogger(QStringLiteral("cmdline")); }
};

/// Appends one line to `fileName` (created when missing): "[" + local time as
/// "yyyy-mm-dd hh:mm:ss:zzz" + "] " + text + CR LF, in UTF-8. Does nothing for an empty file
/// name. One process-wide lock serialises all calls, so lines never interleave; the file is
/// closed before the call returns. Raises `Exception` when the file cannot be opened or written.
void WriteLogLine(const QString &fileName, const QString &text);

/// The per-user application data folder of `appName`, ending with a separator, created when it
/// does not exist: on Windows the roaming application-data folder + "\" + appName + "\", elsewhere
/// the generic data location + "/" + appName + "/". Raises `Exception` with the message
/// "Cannot create \"<folder>\"" when the folder cannot be created.
QString GetAppDataFolder(const QString &appName);
