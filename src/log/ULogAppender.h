// Log levels and the base of every log output.
#pragma once

#include "util/UObject.h"

#include <QString>

#include <cstdint>

/// Severity of a log message, in increasing order.
enum TLogLevel : std::uint8_t {
    llDebug = 0,
    llInfo = 1,
    llWarn = 2,
    llError = 3,
    llFatal = 4,
};

/// The tag written before a message of `level`: "[debug]\t", "[info]\t", "[warn]\t",
/// "[error]\t" or "[fatal]\t". A value outside the enumeration is tagged as debug.
QString LogLevelTag(TLogLevel level);

/// One output of a logger. A logger hands an appender every message whose level reaches the
/// appender's threshold, already tagged with its level.
class TLogAppender : public TObject
{
public:
    /// Writes one tagged message.
    virtual void Append(const QString &text) = 0;

    /// The lowest level this appender receives; debug (everything) after construction.
    TLogLevel Threshold() const { return FThreshold; }
    void SetThreshold(TLogLevel level) { FThreshold = level; }

private:
    TLogLevel FThreshold = llDebug;
};
