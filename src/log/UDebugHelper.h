// The debug buffer: the recent diagnostics of the whole run.
#pragma once

#include <QString>

class TMemoryLogAppender;

/// Holds the debug buffer, a memory appender (threshold debug, 524,288 characters) on the
/// `Global` logger that lives as long as the process. The error report and the log viewer show
/// its text.
class TDebugHelper
{
public:
    static void GetLogText(QString &text);
    static void Clear();

    /// The buffer itself, created on first use; the registry attaches it to `Global`.
    static TMemoryLogAppender *Buffer();
};
