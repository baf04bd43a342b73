#include "TextKeyEncoder.h"

#include "IndexKeyError.h"
#include "SortCharTable.h"

#include <cstdio>
#include <string>

namespace accessdb::index {

namespace {

constexpr std::uint8_t kEndOfText = 0x01; // ends the primary codes and each later section
constexpr std::uint8_t kEndOfValue = 0x00; // ends the whole text value
constexpr std::uint8_t kNoAccent = 0x02; // accent placeholder of a character without one
constexpr std::uint8_t kSurrogateAccent = 0x3f; // accent code of both surrogate halves
constexpr std::uint8_t kUnprintableMark = 0x06; // between an unprintable's position and its code
constexpr std::uint8_t kWideFlag = 0x03; // the kana/width flag that trailing runs omit
constexpr std::uint8_t kKanaFlagsStart = 0x80; // prefix bits of each packed byte of kana flags
constexpr std::uint8_t kKanaFlagsEnd[] = {0xFF, 0x02, 0x80, 0xFF, 0x80};
constexpr std::uint8_t kKanaBeforeUnprintables = 0xFF;

// The codes one UTF-16 code unit contributes to a key.
struct CharCodes {
    SortCharKind kind = SortCharKind::Ignored;
    std::uint8_t primary[8] = {};
    std::uint8_t primarySize = 0;
    std::uint8_t accent[4] = {};
    std::uint8_t accentSize = 0;
    std::uint8_t accentModifier = 0;
    std::uint8_t unprintable[8] = {};
    std::uint8_t unprintableSize = 0;
    std::uint8_t kanaFlag = 0;
};

void putBigEndian(std::uint64_t value, std::uint8_t size, std::uint8_t *out)
{
    for (std::uint8_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

std::string describe(char16_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Surrogate halves have no table entries: Access derives their primary codes from the code unit.
// A low half's offset depends on where it falls in its block of 1024 (observed in Access files).
std::uint16_t surrogatePrimary(char16_t c)
{
    if (isHighSurrogate(c))
        return static_cast<std::uint16_t>(c - 10238);
    const int inBlock = (c - 0xDC00) % 1024;
    const int offset = inBlock < 8     ? 9992
                       : inBlock < 262 ? 9990
                       : inBlock < 516 ? 9988
                       : inBlock < 770 ? 9986
                                       : 9984;
    return static_cast<std::uint16_t>(c - offset);
}

CharCodes surrogateCodes(char16_t c)
{
    CharCodes codes;
    codes.kind = SortCharKind::Accented;
    putBigEndian(surrogatePrimary(c), 2, codes.primary);
    codes.primarySize = 2;
    codes.accent[0] = kSurrogateAccent;
    codes.accentSize = 1;
    return codes;
}

CharCodes tableCodes(const SortCharRun &run, char16_t c)
{
    CharCodes codes;
    codes.kind = run.kind;
    switch (run.kind) {
    case SortCharKind::Plain:
    case SortCharKind::Accented:
    case SortCharKind::Kana:
    case SortCharKind::Significant:
        putBigEndian(run.code + (c - run.first), run.codeSize, codes.primary);
        codes.primarySize = run.codeSize;
        putBigEndian(run.extra, run.extraSize, codes.accent);
        codes.accentSize = run.extraSize;
        codes.kanaFlag = run.flag;
        break;
    case SortCharKind::Unprintable:
        putBigEndian(run.code, run.codeSize, codes.unprintable);
        codes.unprintableSize = run.codeSize;
        break;
    case SortCharKind::AccentModifier:
        codes.accentModifier = static_cast<std::uint8_t>(run.code);
        break;
    case SortCharKind::Ignored:
        break;
    }
    return codes;
}

} // namespace

// The tie-breaking sections gathered while the primary codes are written.
class TextKeyEncoder::Sections {
public:
    void addAccent(std::size_t charPos, const CharCodes &codes)
    {
        if (codes.accentSize == 0 && codes.accentModifier == 0)
            return;
        started_ = true;
        // Characters before this one without an accent hold a placeholder each.
        while (accentChars_ < charPos) {
            accents_.push_back(kNoAccent);
            ++accentChars_;
        }
        if (codes.accentSize > 0) {
            accents_.insert(accents_.end(), codes.accent, codes.accent + codes.accentSize);
            ++accentChars_;
        } else if (!accents_.empty()) {
            accents_.back() = static_cast<std::uint8_t>(accents_.back() + codes.accentModifier);
        } else {
            // A combining mark with nothing to modify starts the section on its own; it does not
            // count towards the positions of unprintable characters.
            accents_.push_back(codes.accentModifier);
            modifierPrefix_ = 1;
        }
    }

    void addUnprintable(std::size_t charPos, const CharCodes &codes)
    {
        // The recorded position counts the accent section's bytes so far (written or still to be
        // written as placeholders), not characters.
        std::size_t pos = charPos;
        if (started_)
            pos = accents_.size() + (charPos - accentChars_) - modifierPrefix_;
        const unsigned mark = (7 + 4 * static_cast<unsigned>(pos)) | 0x8000;
        unprintables_.push_back(static_cast<std::uint8_t>(mark >> 8));
        unprintables_.push_back(static_cast<std::uint8_t>(mark));
        unprintables_.push_back(kUnprintableMark);
        unprintables_.insert(unprintables_.end(), codes.unprintable,
                             codes.unprintable + codes.unprintableSize);
    }

    void addKanaFlag(std::uint8_t flag) { kanaFlags_.push_back(flag); }

    void writeTo(std::vector<std::uint8_t> &key)
    {
        // Trailing placeholders (and zero codes) say nothing and are dropped.
        while (!accents_.empty() && accents_.back() <= kNoAccent)
            accents_.pop_back();
        key.insert(key.end(), accents_.begin(), accents_.end());
        if (kanaFlags_.empty() && unprintables_.empty())
            return;
        key.push_back(kEndOfText);
        key.push_back(kEndOfText);
        if (!kanaFlags_.empty()) {
            writeKanaFlags(key);
            if (!unprintables_.empty())
                key.push_back(kKanaBeforeUnprintables);
        }
        if (!unprintables_.empty()) {
            key.push_back(kEndOfText);
            key.insert(key.end(), unprintables_.begin(), unprintables_.end());
        }
    }

private:
    // Kana/width flags are packed three to a byte, two bits each below a fixed prefix.
    void writeKanaFlags(std::vector<std::uint8_t> &key)
    {
        while (!kanaFlags_.empty() && kanaFlags_.back() == kWideFlag)
            kanaFlags_.pop_back();
        std::uint8_t packed = kKanaFlagsStart;
        int inByte = 0;
        for (std::uint8_t flag : kanaFlags_) {
            packed = static_cast<std::uint8_t>(packed | (flag << ((2 - inByte) * 2)));
            if (++inByte == 3) {
                key.push_back(packed);
                packed = kKanaFlagsStart;
                inByte = 0;
            }
        }
        if (inByte > 0)
            key.push_back(packed);
        key.insert(key.end(), std::begin(kKanaFlagsEnd), std::end(kKanaFlagsEnd));
    }

    bool started_ = false;
    std::vector<std::uint8_t> accents_;
    std::size_t accentChars_ = 0;
    std::size_t modifierPrefix_ = 0;
    std::vector<std::uint8_t> kanaFlags_;
    std::vector<std::uint8_t> unprintables_;
};

void TextKeyEncoder::append(std::u16string_view text, bool ascending, std::vector<std::uint8_t> &key) const
{
    if (text.size() > kMaxIndexedChars)
        text = text.substr(0, kMaxIndexedChars);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);

    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2 + 2);
    Sections sections;
    std::size_t charPos = 0; // counts only characters that wrote a primary code
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        CharCodes codes;
        if (isHighSurrogate(c) || isLowSurrogate(c)) {
            const bool paired = isHighSurrogate(c) ? (i + 1 < text.size() && isLowSurrogate(text[i + 1]))
                                                   : (i > 0 && isHighSurrogate(text[i - 1]));
            if (!paired)
                throw IndexKeyError("no index sort code is known for the unpaired surrogate " + describe(c));
            codes = surrogateCodes(c);
        } else {
            const SortCharRun *run = table_.find(c);
            if (run == nullptr)
                throw IndexKeyError("no index sort code is known for the character " + describe(c));
            codes = tableCodes(*run, c);
        }

        const std::size_t pos = charPos;
        out.insert(out.end(), codes.primary, codes.primary + codes.primarySize);
        if (codes.primarySize > 0)
            ++charPos;
        sections.addAccent(pos, codes);
        if (codes.unprintableSize > 0)
            sections.addUnprintable(pos, codes);
        if (codes.kanaFlag != 0)
            sections.addKanaFlag(codes.kanaFlag);
    }
    out.push_back(kEndOfText);
    sections.writeTo(out);

    if (!ascending) {
        // A descending value is the complement of its ascending bytes, with one end mark inside the
        // complement and another after it.
        out.push_back(kEndOfValue);
        for (std::uint8_t &b : out)
            b = static_cast<std::uint8_t>(~b);
    }
    out.push_back(kEndOfValue);
    key.insert(key.end(), out.begin(), out.end());
}

} // namespace accessdb::index
