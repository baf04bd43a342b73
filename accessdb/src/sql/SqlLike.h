// Access's LIKE patterns.
#pragma once

#include <string_view>

namespace accessdb::sql {

/// True when the text matches the pattern, without regard to case. Wildcards: * any characters,
/// ? one character, # one digit, [abc] / [a-z] one of a set, [!abc] one character not in it;
/// [*], [?] and [#] stand for the character itself. Throws accessdb::Error for a "[" without "]".
bool likeMatch(std::string_view text, std::string_view pattern);

} // namespace accessdb::sql
