// Text forms of values for the tool's CSV and JSON output.
#pragma once

#include <accessdb/Value.h>

#include <string>

namespace accessdb::tool {

/// The value as JSON: strings quoted and escaped, numbers as numbers (shortest form that reads
/// back exactly), Yes/No as true/false, null as null. Date/Time, Currency, Decimal, binary
/// (upper-case hexadecimal) and GUID values are strings. NaN and infinities, which JSON cannot
/// hold as numbers, are the strings "NaN", "Infinity" and "-Infinity".
std::string jsonValue(const Value &value);

/// The value as one CSV field (RFC 4180 quoting); null is an empty field.
std::string csvValue(const Value &value);

/// A JSON string literal of UTF-8 text.
std::string jsonString(const std::string &text);

/// A CSV field of text, quoted when it holds a comma, quote or line break.
std::string csvField(const std::string &text);

} // namespace accessdb::tool
