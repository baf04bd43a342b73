// Values written as text into a string whose storage is kept.
#pragma once

#include <QString>

namespace dbc {

/// Writes `value` in decimal into `target`. The string's storage is reused when nothing else
/// shares it, so a reader that turns every row's numbers into text allocates nothing per row.
void setNumberText(QString &target, qint64 value);

/// Writes the shortest text that reads back as `value` into `target`, exactly as
/// QString::number(value, 'g', QLocale::FloatingPointShortest) writes it: the plain decimal form
/// unless the exponent form is shorter, at least two exponent digits, zero without a sign.
/// Qt's formatter goes through QLocale and a buffer of its own for each number; this one costs
/// a fraction of that.
void setNumberText(QString &target, double value);

/// Writes Latin-1 (one character per byte) text into `target`, reusing its storage as above.
void setLatin1Text(QString &target, const char *text, qsizetype size);

/// Writes `text` into `target` as `setLatin1Text` does when it is plain ASCII, the common case
/// of UTF-8 text, and returns true; returns false for any other text, leaving `target` with
/// unspecified content for the caller to replace.
bool setAsciiText(QString &target, const char *text, qsizetype size);

} // namespace dbc
