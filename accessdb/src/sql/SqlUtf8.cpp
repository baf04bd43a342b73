/*
 * Handles UTF-8 text by character instead of by byte. Any byte that is not a continuation byte
 * starts a character, and counting, offsets and slicing all rely on that. nextCodePoint and
 * appendCodePoint decode and encode single code points, which changeCase uses in turn.
 */
#include "SqlUtf8.h"

#include "SqlUnicodeCase.h"

namespace accessdb::sql {

namespace {

bool isContinuation(unsigned char c)
{
    // Continuation bytes look like 10xxxxxx: 0xA9 passes, while the lead byte 0xC3 does not.
    return (c & 0xC0) == 0x80;
}

} // namespace

void appendCodePoint(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<std::size_t> characterOffsets(std::string_view text)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            offsets.push_back(i);
    }
    offsets.push_back(text.size());
    return offsets;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += !isContinuation(static_cast<unsigned char>(c));
    return count;
}

std::string characterRange(std::string_view text, std::size_t first, std::size_t count)
{
    const auto offsets = characterOffsets(text);
    const std::size_t characters = offsets.size() - 1;
    if (first >= characters)
        return {};
    // Clips the count without computing first + count, which could overflow. For example, "héllo"
    // with first 1 and count 10 gives last 5, so bytes 1 to 6 are returned: "éllo".
    const std::size_t last = count > characters - first ? characters : first + count;
    return std::string(text.substr(offsets[first], offsets[last] - offsets[first]));
}

char32_t nextCodePoint(std::string_view text, std::size_t &at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    // A stray continuation byte (0x80 to 0xBF) counts as a lead byte with no followers, so it
    // reads as its own value.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? (lead & 0x07) : extra == 2 ? (lead & 0x0F) : extra == 1 ? (lead & 0x1F) : lead;
    // Stops at the end of the text or at a byte that is not a continuation, leaving that byte for
    // the next call.
    while (extra-- > 0 && at < text.size() && isContinuation(static_cast<unsigned char>(text[at])))
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return c;
}

std::string changeCase(std::string_view text, bool upper)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = nextCodePoint(text, at);
        appendCodePoint(out, upper ? upperCase(c) : lowerCase(c));
    }
    return out;
}

} // namespace accessdb::sql
