// Upper and lower case of every Unicode character, as LCase and UCase change it and as text is
// compared without regard to case.
#pragma once

namespace accessdb::sql {

/// The character's simple upper-case mapping (one character for one; "ß" stays "ß").
char32_t upperCase(char32_t c);
/// The character's simple lower-case mapping.
char32_t lowerCase(char32_t c);

} // namespace accessdb::sql
