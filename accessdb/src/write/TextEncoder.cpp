#include "TextEncoder.h"

#include <accessdb/Error.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

namespace accessdb {

namespace {

Error invalid(std::size_t at)
{
    return Error("text is not valid UTF-8 (at byte " + std::to_string(at) + ")");
}

// Decodes one code point starting at `at`, advancing it; throws for any malformed sequence.
char32_t nextCodePoint(std::string_view text, std::size_t &at)
{
    const std::size_t start = at;
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t point = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07, minimum = 0x10000;
    } else {
        throw invalid(start);
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            throw invalid(start);
        point = point << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        throw invalid(start);
    return point;
}

template <typename Sink>
void forEachUnit(std::string_view utf8, Sink sink)
{
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t point = nextCodePoint(utf8, at);
        if (point < 0x10000) {
            sink(static_cast<char16_t>(point));
        } else {
            const char32_t offset = point - 0x10000;
            sink(static_cast<char16_t>(0xD800 + (offset >> 10)));
            sink(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
}

// Every UTF-8 byte gives at most one code unit, so room for twice the bytes is enough.
std::size_t appendUtf16(std::vector<std::uint8_t> &out, std::string_view utf8)
{
    const std::size_t start = out.size();
    out.resize(start + 2 * utf8.size());
    std::uint8_t *at = out.data() + start;
    forEachUnit(utf8, [&at](char16_t unit) {
        *at++ = static_cast<std::uint8_t>(unit & 0xFF);
        *at++ = static_cast<std::uint8_t>(unit >> 8);
    });
    const auto units = static_cast<std::size_t>(at - (out.data() + start)) / 2;
    out.resize(start + 2 * units);
    return units;
}

// How many bytes at the start of the text are ASCII characters other than NUL, which compress to
// themselves; eight bytes are judged at a time.
std::size_t plainAsciiPrefix(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        // A high bit is a byte past ASCII; (word - ones) & ~word has one for a zero byte.
        if ((word | ((word - ones) & ~word)) & highBits)
            break;
    }
    while (i < text.size() && text[i] != 0 && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// The compressed form appended, and its length in characters; nothing (out as it was) when the
// text has a character outside U+0001..U+00FF or is too short to gain from compression. Invalid
// UTF-8 throws here as in the plain form, naming the same byte.
std::optional<std::size_t> appendCompressed(std::vector<std::uint8_t> &out, std::string_view utf8)
{
    constexpr std::uint8_t marker[] = {0xFF, 0xFE};
    const std::size_t start = out.size();
    const std::size_t ascii = plainAsciiPrefix(utf8);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(utf8.data());
    out.insert(out.end(), std::begin(marker), std::end(marker));
    out.insert(out.end(), bytes, bytes + ascii);
    std::size_t length = ascii;
    for (std::size_t i = ascii; i < utf8.size(); ++length) {
        const char32_t point = nextCodePoint(utf8, i);
        if (point == 0 || point > 0xFF) {
            out.resize(start);
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(point));
    }
    // FF FE and one byte each against two bytes each: shorter from three characters on.
    if (sizeof marker + length >= 2 * length) {
        out.resize(start);
        return std::nullopt;
    }
    return length;
}

} // namespace

std::vector<std::uint8_t> encodeUtf16(std::string_view utf8)
{
    std::vector<std::uint8_t> bytes;
    appendUtf16(bytes, utf8);
    return bytes;
}

std::size_t appendColumnText(std::vector<std::uint8_t> &out, std::string_view utf8, bool compression)
{
    if (compression)
        if (const auto length = appendCompressed(out, utf8))
            return *length;
    return appendUtf16(out, utf8);
}

} // namespace accessdb
