// Encoding of text the way Jet 4 and later versions store it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace accessdb {

/// The UTF-16LE bytes of UTF-8 text; throws accessdb::Error for text that is not valid UTF-8
/// (an unpaired surrogate, a truncated or overlong sequence), since it could not be stored
/// faithfully.
std::vector<std::uint8_t> encodeUtf16(std::string_view utf8);

/// The number of UTF-16 code units of valid UTF-8 text: the length Access limits a Text
/// column's values by.
std::size_t utf16Length(std::string_view utf8);

/// Text for a column with Unicode compression: the compressed form (FF FE, then one byte per
/// character) when every character lies in U+0001..U+00FF and the compressed form is shorter,
/// else plain UTF-16LE.
std::vector<std::uint8_t> encodeCompressibleText(std::string_view utf8);

} // namespace accessdb
