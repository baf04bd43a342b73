// Values bound as text, converted to a column's type the way the Access driver does.
#pragma once

#include <accessdb/Column.h>
#include <accessdb/Value.h>

#include <string>
#include <string_view>

namespace accessdb::sql {

/// The value a text stands for in the column: Text and Memo keep it; numbers read with an
/// optional sign, decimals and exponent (whole-number columns round half to even); Currency and
/// Decimal keep the exact digits; Date/Time reads the forms of parseDateText; Yes/No reads
/// "True"/"False", "Yes"/"No", "On"/"Off" and numbers (non-zero is true); Replication ID reads
/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional); Binary and OLE Object take the
/// text's bytes. Empty text is Null in every column that is not Text or Memo. Throws
/// accessdb::Error "cannot convert "..." to <type> for column <table>.<column>".
Value convertText(std::string_view text, const Column &column, std::string_view table);

} // namespace accessdb::sql
