// Values written into logs.
#pragma once

#include <QString>

/// Makes a value safe to put into a log line: control characters (line breaks, tabs, escape
/// sequences, Unicode line separators) are written as visible escapes ("\r", "\n", "\t",
/// "\x1B", "\u2028"), so that a value can never start a line of its own that reads like one the
/// program wrote.
QString EscapeLogValue(const QString &Value);
