/*
 * Checks decodeText against byte sequences for two formats chosen by version byte. Version byte 1
 * reads text as little-endian UTF-16, including a compressed form marked by a leading FF FE that
 * mixes single bytes with UTF-16 runs. Version byte 0 reads text as Windows-1252. Each
 * table-driven test compares the UTF-8 result and labels a failure with its case name. Malformed
 * input decodes to replacement characters, while an unsupported code page raises Error.
 */
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <vector>

using namespace accessdb;

namespace {

struct TextCase {
    const char *label;
    std::vector<std::uint8_t> bytes;
    std::string expected; // UTF-8
};

std::string decodeJet4(const std::vector<std::uint8_t> &bytes)
{
    return decodeText(*Format::forVersionByte(1), ByteView(bytes.data(), bytes.size()));
}

} // namespace

TEST(TextCodec, DecodesJet4TextInEveryStoredForm)
{
    // After FF FE each byte is one character, and a zero byte toggles into or out of a two-byte
    // UTF-16 run. So {FF FE 'a' 00 AC 20 00 'b'} yields a, the pair AC 20 as one character, then
    // b. A run cut to one byte becomes a replacement character.
    const std::vector<TextCase> cases = {
        {"empty", {}, ""},
        {"plain UTF-16", {'A', 0, 0xE9, 0, 0xAC, 0x20}, "A\xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"lone high surrogate", {0x3D, 0xD8, 'x', 0}, "\xEF\xBF\xBDx"},
        {"lone low surrogate", {0x00, 0xDE}, "\xEF\xBF\xBD"},
        {"odd trailing byte", {'A', 0, 'B'}, "A\xEF\xBF\xBD"},
        {"compressed", {0xFF, 0xFE, 'a', 'b', 0xE9}, "ab\xC3\xA9"},
        {"compressed, switching to UTF-16 and back",
         {0xFF, 0xFE, 'a', 0x00, 0xAC, 0x20, 0x00, 'b'}, "a\xE2\x82\xAC" "b"},
        {"compressed, truncated UTF-16 run", {0xFF, 0xFE, 0x00, 0xAC}, "\xEF\xBF\xBD"},
        {"marker only", {0xFF, 0xFE}, ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(decodeJet4(c.bytes), c.expected) << c.label;
}

TEST(TextCodec, DecodesJet3TextAsWindows1252)
{
    const std::vector<TextCase> cases = {
        {"ASCII", {'a', 'Z'}, "aZ"},
        {"Latin-1 range", {0xE9, 0xFF}, "\xC3\xA9\xC3\xBF"},
        {"1252 extras", {0x80, 0x99, 0x9F}, "\xE2\x82\xAC\xE2\x84\xA2\xC5\xB8"},
        {"unassigned 1252 byte", {0x81}, "\xC2\x81"},
        // Jet 3 has no compression: FF FE are two characters.
        {"no compression marker", {0xFF, 0xFE}, "\xC3\xBF\xC3\xBE"},
    };
    const Format &jet3 = *Format::forVersionByte(0);
    for (const TextCase &c : cases)
        EXPECT_EQ(decodeText(jet3, ByteView(c.bytes.data(), c.bytes.size())), c.expected) << c.label;
}

TEST(TextCodec, RefusesJet3TextInAnUnknownCodePageInsteadOfGuessing)
{
    const Format &jet3 = *Format::forVersionByte(0);
    const std::vector<std::uint8_t> ascii = {'a', 'b'};
    // Under code page 1251 only bytes below 0x80 decode. Higher bytes throw Error rather than
    // falling back to 1252, although the same bytes decode under 1252 on the line after.
    const std::vector<std::uint8_t> cyrillic = {0xC0, 0xE1}; // "Аб" in code page 1251
    EXPECT_EQ(decodeText(jet3, ByteView(ascii.data(), ascii.size()), 1251), "ab");
    EXPECT_THROW(decodeText(jet3, ByteView(cyrillic.data(), cyrillic.size()), 1251), Error);
    EXPECT_EQ(decodeText(jet3, ByteView(cyrillic.data(), cyrillic.size()), 1252), "\xC3\x80\xC3\xA1");
    // From Jet 4 on text is UTF-16 whatever the header's code page says.
    const std::vector<std::uint8_t> utf16 = {0x10, 0x04};
    EXPECT_EQ(decodeText(*Format::forVersionByte(1), ByteView(utf16.data(), utf16.size()), 1251), "\xD0\x90");
}
