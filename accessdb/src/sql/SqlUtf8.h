// Character-wise access to UTF-8 text: Access counts characters, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace accessdb::sql {

/// The byte offsets where each character of the text starts, plus the text's size at the end.
std::vector<std::size_t> characterOffsets(std::string_view text);

/// The number of characters of the text.
std::size_t characterCount(std::string_view text);

/// Characters [first, first + count) of the text (0-based), clipped to the text.
std::string characterRange(std::string_view text, std::size_t first, std::size_t count);

/// The code point starting at text[at]; advances at past it. Invalid bytes read as themselves.
char32_t nextCodePoint(std::string_view text, std::size_t &at);

/// Appends the code point's UTF-8 bytes.
void appendCodePoint(std::string &out, char32_t c);

/// The text with every letter in upper case (upper = true) or lower case, one character for one.
std::string changeCase(std::string_view text, bool upper);

} // namespace accessdb::sql
