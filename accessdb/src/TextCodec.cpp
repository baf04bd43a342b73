/*
 * Turns stored text bytes into UTF-8. decodeText picks one of three decoders from the format's
 * unicodeText flag and a leading FF FE marker, and every path writes through appendUtf8. UTF-16
 * units, whether from plain or compressed text, pass through a Utf16Sink that keeps a pending high
 * surrogate between calls. finish must therefore follow the last unit to flush it. Jet 3 text is
 * mapped byte by byte through the Windows-1252 table.
 */
#include "TextCodec.h"

namespace accessdb {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Picks one to four UTF-8 bytes by range. For example, U+00E9 is below 0x800, so it gives
// 0xC0|0x03 and 0x80|0x29, the bytes C3 A9.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Collects UTF-16 code units and joins surrogate pairs.
class Utf16Sink {
public:
    explicit Utf16Sink(std::string &out) : out_(out) {}
    void put(char16_t unit)
    {
        // A pending high surrogate either joins this low surrogate or is emitted as U+FFFD, after
        // which the current unit is handled afresh below. For example, D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (high_ != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                appendUtf8(out_, 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (unit - 0xDC00));
                high_ = 0;
                return;
            }
            appendUtf8(out_, replacement);
            high_ = 0;
        }
        // A high surrogate waits for the next put, while a low surrogate with no high one before
        // it becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF)
            high_ = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            appendUtf8(out_, replacement);
        else
            appendUtf8(out_, unit);
    }
    void finish()
    {
        // A high surrogate still waiting at the end has no partner, so it is emitted as U+FFFD.
        if (high_ != 0)
            appendUtf8(out_, replacement);
        high_ = 0;
    }

private:
    std::string &out_;
    char16_t high_ = 0;
};

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; unassigned bytes map to themselves.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string decompress(ByteView bytes)
{
    std::string out;
    Utf16Sink sink(out);
    bool compressed = true;
    // The mode starts as one byte per character. Each 00 byte flips the mode and yields no
    // character itself.
    std::size_t at = 2; // after the FF FE marker
    while (at < bytes.size()) {
        const std::uint8_t b = bytes.u8(at);
        if (b == 0) {
            compressed = !compressed;
            ++at;
        } else if (compressed) {
            sink.put(b);
            ++at;
        } else if (at + 1 < bytes.size()) {
            sink.put(static_cast<char16_t>(bytes.u16(at)));
            at += 2;
        } else {
            sink.put(replacement);
            ++at;
        }
    }
    sink.finish();
    return out;
}

} // namespace

std::string utf16ToUtf8(ByteView bytes)
{
    std::string out;
    // Each two-byte unit yields at least one UTF-8 byte, so half the input size is a lower bound.
    out.reserve(bytes.size() / 2);
    Utf16Sink sink(out);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
        sink.put(static_cast<char16_t>(bytes.u16(at)));
    // An odd last byte cannot form a unit and becomes U+FFFD.
    if (bytes.size() % 2)
        sink.put(replacement);
    sink.finish();
    return out;
}

std::string cp1252ToUtf8(ByteView bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const std::uint8_t b = bytes.u8(at);
        // Only bytes 0x80-0x9F go through the table, at index b - 0x80. Every other byte is taken
        // as its own code point.
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? char32_t(cp1252High[b - 0x80]) : char32_t(b));
    }
    return out;
}

std::string decodeText(const Format &format, ByteView bytes, std::uint16_t codePage)
{
    if (!format.unicodeText) {
        // For any code page but 1252, text is accepted only when every byte is below 0x80, and it
        // is then decoded as 1252.
        if (codePage != 1252)
            for (std::size_t at = 0; at < bytes.size(); ++at)
                if (bytes.u8(at) >= 0x80)
                    throw Error("text in code page " + std::to_string(codePage) +
                                " cannot be decoded (Jet 3 text is read in code page 1252 only)");
        return cp1252ToUtf8(bytes);
    }
    // The marker test needs at least two bytes. Shorter or unmarked text is read as plain
    // UTF-16LE.
    if (bytes.size() >= 2 && bytes.u8(0) == 0xFF && bytes.u8(1) == 0xFE)
        return decompress(bytes);
    return utf16ToUtf8(bytes);
}

} // namespace accessdb
