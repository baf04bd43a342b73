// Encoding of text the way Jet 4 and later versions store it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace accessdb {

/// The UTF-16LE bytes of UTF-8 text; throws accessdb::Error for text that is not valid UTF-8
/// (an unpaired surrogate, a truncated or overlong sequence), since it could not be stored
/// faithfully.
std::vector<std::uint8_t> encodeUtf16(std::string_view utf8);

/// Appends text the way a Text or Memo column stores it and returns its length in UTF-16 code
/// units (what Access limits a Text column's values by). With Unicode compression that is the
/// compressed form (FF FE, then one byte per character) when every character lies in
/// U+0001..U+00FF and the compressed form is shorter, else plain UTF-16LE. Throws
/// accessdb::Error for text that is not valid UTF-8, as encodeUtf16 does (out may then hold part
/// of the text).
std::size_t appendColumnText(std::vector<std::uint8_t> &out, std::string_view utf8, bool compression);

} // namespace accessdb
