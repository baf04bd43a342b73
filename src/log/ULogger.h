// A named source of log messages.
#pragma once

#include "ULogAppender.h"
#include "util/UObject.h"

#include <QString>

#include <vector>

/// Formats messages with their level tag and hands them to its appenders. A logger has no output
/// of its own and does not own its appenders: whoever creates an appender removes it from the
/// logger before freeing it. Loggers are obtained from `TLog::GetLogger`, never created directly.
class TLogger : public TObject
{
public:
    void AddAppender(TLogAppender *appender);
    /// Removes `appender`; nothing happens when it was not added.
    void RemoveAppender(TLogAppender *appender);

    /// Hands LogLevelTag(level) + text to every appender whose threshold `level` reaches, in the
    /// order they were added. An appender's error (a log file that cannot be written) propagates.
    void Log(TLogLevel level, const QString &text);
    void Debug(const QString &text) { Log(llDebug, text); }
    void Info(const QString &text) { Log(llInfo, text); }
    void Error(const QString &text) { Log(llError, text); }

private:
    std::vector<TLogAppender *> FAppenders;
};
