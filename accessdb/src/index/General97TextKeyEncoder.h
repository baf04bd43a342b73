// Text values as Access 97 encodes them in index keys.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace accessdb::index {

// Builds the key bytes of a text value under Access 97's "General" sort order: one primary code
// per character of its Windows-1252 form, then, when any character is accented, a nibble section
// holding each accented letter's accent after placeholders for the plain letters before it.
// Simpler than the later orders: no unprintable or kana sections, one end byte.
class General97TextKeyEncoder {
public:
    // Appends the key of a non-null text (everything after the entry's start flag) to `key`.
    // Trailing spaces and characters beyond the 255th do not take part. Throws IndexKeyError for
    // a character Windows-1252 cannot represent; `key` is then left as it was.
    static void append(std::u16string_view text, bool ascending, std::vector<std::uint8_t> &key);
};

} // namespace accessdb::index
