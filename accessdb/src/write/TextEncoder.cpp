#include "TextEncoder.h"

#include <accessdb/Error.h>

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

} // namespace

std::vector<std::uint8_t> encodeUtf16(std::string_view utf8)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(utf8.size() * 2);
    forEachUnit(utf8, [&bytes](char16_t unit) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    });
    return bytes;
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    forEachUnit(utf8, [&units](char16_t) { ++units; });
    return units;
}

std::vector<std::uint8_t> encodeCompressibleText(std::string_view utf8)
{
    std::vector<std::uint8_t> compressed{0xFF, 0xFE};
    bool compressible = true;
    forEachUnit(utf8, [&](char16_t unit) {
        if (unit == 0 || unit > 0xFF)
            compressible = false;
        else
            compressed.push_back(static_cast<std::uint8_t>(unit));
    });
    std::vector<std::uint8_t> plain = encodeUtf16(utf8);
    if (compressible && compressed.size() < plain.size())
        return compressed;
    return plain;
}

} // namespace accessdb
