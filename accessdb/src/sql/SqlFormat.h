// Access's Format() function.
#pragma once

#include <accessdb/Value.h>

#include <string>
#include <string_view>

namespace accessdb::sql {

/// Formats a value the way Format(value, format) does in Access. Dates take the named formats
/// ("General Date", "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time",
/// "Short Time") or patterns of yyyy yy q m mm mmm mmmm d dd ddd dddd h hh n nn s ss AM/PM am/pm
/// ("m" right after an hour means minutes). Numbers take the named formats ("General Number",
/// "Currency", "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False", "On/Off") or
/// patterns of 0 # . , % with literal text. Quoted text and \x are literals. Null gives "".
std::string formatValue(const Value &value, std::string_view format);

} // namespace accessdb::sql
