// Booleans as the program writes and reads them in text.
#pragma once

#include <QString>

/// Reads a Boolean text: any number reads as true unless it is zero ("-1", "1", "2" true; "0",
/// "0.0" false), "True" and "False" in any case read as themselves; anything else (including an
/// empty text) gives `defaultValue`. Blanks around the text are ignored.
bool StrToBoolDef(const QString &text, bool defaultValue);

/// "-1" or "0"; with `useBoolStrs` "True" or "False".
QString BoolToStr(bool value, bool useBoolStrs = false);
