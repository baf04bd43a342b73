// Access's character functions: Str, Chr, ChrW, Asc, AscW, String, StrComp and StrReverse.
#pragma once

#include <accessdb/Value.h>

#include <vector>

namespace accessdb::sql {

/// Str(number): the number's text with a leading blank when it is not negative, and no zero
/// before the decimal point (" .5"). Null gives Null.
Value strOf(const std::vector<Value> &args);

/// Chr(code): the character of a Windows-1252 code 0 to 255; ChrW(code): the character of a
/// UTF-16 code unit (-32768 to 65535, negative counting from 65536), surrogates refused.
Value chrOf(const std::vector<Value> &args);
Value chrWOf(const std::vector<Value> &args);

/// Asc(text): the Windows-1252 code of the first character ("?", 63, for a character the code
/// page lacks); AscW(text): its UTF-16 code unit as a signed 16-bit number, as VBA's Integer.
/// Empty text is an error; Null gives Null.
Value ascOf(const std::vector<Value> &args);
Value ascWOf(const std::vector<Value> &args);

/// String(count, character): the character (the first of a text, or a code taken modulo 256)
/// count times.
Value stringOf(const std::vector<Value> &args);

/// StrComp(a, b [, compare]): -1, 0 or 1; compare 0 is binary (by code point), 1 and 2 (the
/// default) without regard to case. Null in either text gives Null.
Value strCompOf(const std::vector<Value> &args);

/// StrReverse(text): the characters in reverse order.
Value strReverseOf(const std::vector<Value> &args);

} // namespace accessdb::sql
