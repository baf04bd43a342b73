// The built-in scalar functions of Access SQL.
#pragma once

#include <accessdb/Value.h>

#include <string>
#include <string_view>
#include <vector>

namespace accessdb::sql {

/// True when name (upper case) is a built-in function and takes that many arguments. IIf,
/// Switch and Choose are known here but evaluated by the evaluator, which computes only the
/// branch it needs.
bool isKnownFunction(std::string_view name, std::size_t argumentCount);

/// Calls the function on evaluated arguments: Len Left Right Mid UCase LCase Trim LTrim RTrim
/// InStr Nz Format Now Date Time Year Month Day Hour Minute Second Weekday DateSerial CStr CLng
/// CInt CByte CDbl CSng CCur CBool CDate Abs Int Fix Sgn Round Val Space Replace IsNull IsNumeric
/// IsDate, the date functions of SqlDateFunctions.h and the character functions of
/// SqlTextFunctions.h. Null arguments give Null where Access does.
/// Throws accessdb::Error naming the function for arguments it cannot use.
Value callFunction(std::string_view name, const std::vector<Value> &args);

} // namespace accessdb::sql
