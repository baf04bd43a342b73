/*
 * Builds the Access 97 "General" index key of a text value: the text is cut and trimmed, each
 * character is mapped to a Windows-1252 byte, and that byte's run in the general97 sort table
 * supplies a big-endian primary code. Accented letters also feed a NibbleWriter, whose packed
 * accent section replaces the single end byte. All bytes are collected in a local buffer, inverted
 * for descending keys, then appended.
 */
#include "General97TextKeyEncoder.h"

#include "IndexKeyError.h"
#include "SortCharTable.h"
#include "TextKeyEncoder.h"

#include <cstdio>
#include <string>

namespace accessdb::index {

namespace {

constexpr std::uint8_t kEndOfValue = 0x00;
constexpr std::uint8_t kAccentBounds = 0x0; // nibble that opens and closes the accent section
constexpr std::uint8_t kNoAccent = 0x2; // nibble of a plain letter before an accented one

// Windows-1252 bytes 0x80-0x9F that stand for characters outside Latin-1.
struct Cp1252Extra {
    char16_t unicode;
    std::uint8_t byte;
};
constexpr Cp1252Extra kCp1252Extras[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

std::uint8_t windows1252(char16_t c)
{
    // Code points up to 0xFF pass through as the same byte, including U+0080–U+009F.
    if (c <= 0xFF)
        return static_cast<std::uint8_t>(c);
    for (const Cp1252Extra &extra : kCp1252Extras)
        if (extra.unicode == c)
            return extra.byte;
    char text[64];
    std::snprintf(text, sizeof text, "the character U+%04X has no Access 97 sort code",
                  static_cast<unsigned>(c));
    throw IndexKeyError(text);
}

// Accent codes are packed two to a byte, high nibble first.
class NibbleWriter {
public:
    void add(std::uint8_t nibble)
    {
        // An even count opens a new byte with the nibble in its high half, and an odd count fills
        // the low half. So three nibbles take two bytes, the last with a zero low half.
        if (count_++ % 2 == 0)
            bytes_.push_back(static_cast<std::uint8_t>(nibble << 4));
        else
            bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (nibble & 0x0F));
    }
    bool empty() const { return count_ == 0; }
    const std::vector<std::uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

} // namespace

void General97TextKeyEncoder::append(std::u16string_view text, bool ascending, std::vector<std::uint8_t> &key)
{
    // The 255-character cut comes before trimming, so spaces left at the end of the cut text are
    // trimmed too.
    if (text.size() > TextKeyEncoder::kMaxIndexedChars)
        text = text.substr(0, TextKeyEncoder::kMaxIndexedChars);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);

    const SortCharTable &table = SortCharTable::general97();
    std::vector<std::uint8_t> out;
    NibbleWriter accents;
    std::size_t lettersSinceAccent = 0;
    for (char16_t c : text) {
        const std::uint8_t byte = windows1252(c);
        const SortCharRun *run = table.find(byte);
        // Unknown or ignored characters add no code and no accent placeholder.
        if (run == nullptr || run->kind == SortCharKind::Ignored)
            continue;
        // A byte's code is its offset within the run added to the run's code, so a run's third
        // byte gets code + 2. It is written in codeSize bytes.
        const std::uint64_t code = run->code + (byte - run->first);
        for (int i = run->codeSize - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
        if (run->kind == SortCharKind::Significant) {
            ++lettersSinceAccent;
        } else if (run->kind == SortCharKind::Accented) {
            if (accents.empty())
                accents.add(kAccentBounds);
            // Only significant letters since the previous accent get placeholders. Two plain
            // letters and then an accented one give nibbles 0, 2, 2, accent.
            for (; lettersSinceAccent > 0; --lettersSinceAccent)
                accents.add(kNoAccent);
            accents.add(static_cast<std::uint8_t>(run->extra));
        }
    }
    if (accents.empty()) {
        out.push_back(kEndOfValue);
    } else {
        accents.add(kAccentBounds);
        out.insert(out.end(), accents.bytes().begin(), accents.bytes().end());
    }
    // Inversion also covers the accent section and the end byte.
    if (!ascending)
        for (std::uint8_t &b : out)
            b = static_cast<std::uint8_t>(~b);
    // The caller's key changes only here, after every character was mapped, so a throw leaves it
    // as it was.
    key.insert(key.end(), out.begin(), out.end());
}

} // namespace accessdb::index
