// Comparison of object names the way Access compares them: without regard to case.
#pragma once

#include <string_view>

namespace accessdb {

/// True when the UTF-8 names are equal ignoring the case of ASCII letters. Access also folds
/// the case of other letters; names that differ only there are rare enough to compare exactly.
bool namesEqual(std::string_view a, std::string_view b);

} // namespace accessdb
