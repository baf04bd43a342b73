#include "IndexKeyEncoder.h"

#include "General97TextKeyEncoder.h"
#include "SortCharTable.h"
#include "TextKeyEncoder.h"

#include <bit>

namespace accessdb::index {

namespace {

constexpr std::uint8_t kAscendingStart = 0x7F;
constexpr std::uint8_t kDescendingStart = 0x80;
constexpr std::uint8_t kAscendingNull = 0x00;
constexpr std::uint8_t kDescendingNull = 0xFF;
constexpr std::uint8_t kBooleanTrue = 0x00; // Yes sorts before No
constexpr std::uint8_t kBooleanFalse = 0xFF;
constexpr std::uint8_t kMoreSegments = 0x09; // length byte of a segment that more data follows
constexpr std::size_t kSegmentSize = 8;

template <std::size_t N>
std::array<std::uint8_t, N> bigEndian(std::uint64_t value)
{
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * (N - 1 - i)));
    return out;
}

// Floating-point keys: a positive value gets its sign bit set, a negative one is complemented, so
// that unsigned byte order matches numeric order.
template <std::size_t N>
std::array<std::uint8_t, N> floatingKey(std::uint64_t bits)
{
    auto bytes = bigEndian<N>(bits);
    if ((bytes[0] & 0x80) == 0)
        bytes[0] ^= 0x80;
    else
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(~b);
    return bytes;
}

} // namespace

void IndexKeyEncoder::addStart(bool ascending)
{
    key_.push_back(ascending ? kAscendingStart : kDescendingStart);
}

void IndexKeyEncoder::addBytes(std::span<const std::uint8_t> bytes, bool complement)
{
    for (std::uint8_t b : bytes)
        key_.push_back(complement ? static_cast<std::uint8_t>(~b) : b);
}

void IndexKeyEncoder::addNull(bool ascending)
{
    key_.push_back(ascending ? kAscendingNull : kDescendingNull);
}

void IndexKeyEncoder::addBoolean(bool value, bool ascending)
{
    addStart(ascending);
    const std::uint8_t code = value ? kBooleanTrue : kBooleanFalse;
    key_.push_back(ascending ? code : static_cast<std::uint8_t>(~code));
}

void IndexKeyEncoder::addByte(std::uint8_t value, bool ascending)
{
    addStart(ascending);
    addBytes(std::span(&value, 1), !ascending);
}

void IndexKeyEncoder::addInteger(std::int64_t value, int byteWidth, bool ascending)
{
    addStart(ascending);
    // Two's complement with the sign bit flipped orders as unsigned bytes.
    const auto all = bigEndian<8>(static_cast<std::uint64_t>(value));
    std::array<std::uint8_t, 8> bytes{};
    const std::size_t width = static_cast<std::size_t>(byteWidth);
    std::copy(all.end() - width, all.end(), bytes.begin());
    bytes[0] ^= 0x80;
    addBytes(std::span(bytes.data(), width), !ascending);
}

void IndexKeyEncoder::addSingle(float value, bool ascending)
{
    addStart(ascending);
    addBytes(floatingKey<4>(std::bit_cast<std::uint32_t>(value)), !ascending);
}

void IndexKeyEncoder::addDouble(double value, bool ascending)
{
    addStart(ascending);
    addBytes(floatingKey<8>(std::bit_cast<std::uint64_t>(value)), !ascending);
}

void IndexKeyEncoder::addDecimal(bool negative, const std::array<std::uint8_t, 16> &magnitude,
                                 DecimalKeyStyle style, bool ascending)
{
    addStart(ascending);
    std::array<std::uint8_t, 17> bytes{};
    std::copy(magnitude.begin(), magnitude.end(), bytes.begin() + 1);
    bool isZero = true;
    for (std::uint8_t b : magnitude)
        isZero = isZero && b == 0;
    negative = negative && !isZero;

    // Negative values are complemented in ascending columns, positive ones in descending columns;
    // the leading byte then separates the signs. In Jet 4 that byte is set after complementing,
    // which sorts descending columns wrongly (the file format keeps the mistake).
    const bool complement = negative == ascending;
    if (style == DecimalKeyStyle::Fixed)
        bytes[0] = 0xFF;
    if (complement)
        for (auto &b : bytes)
            b = static_cast<std::uint8_t>(~b);
    if (style == DecimalKeyStyle::Legacy)
        bytes[0] = negative ? 0x00 : 0xFF;
    addBytes(bytes, false);
}

void IndexKeyEncoder::addText(std::u16string_view text, TextSortOrder order, bool ascending)
{
    std::vector<std::uint8_t> encoded;
    if (order == TextSortOrder::General97)
        General97TextKeyEncoder::append(text, ascending, encoded);
    else
        TextKeyEncoder(order == TextSortOrder::General ? SortCharTable::general()
                                                       : SortCharTable::generalLegacy())
            .append(text, ascending, encoded);
    addStart(ascending);
    key_.insert(key_.end(), encoded.begin(), encoded.end());
}

void IndexKeyEncoder::addSegmented(std::span<const std::uint8_t> value, bool ascending)
{
    // Segments of eight bytes, each followed by a length byte: 9 when more data follows, else the
    // number of bytes used in the zero-padded last segment. Descending columns complement the
    // data and the last length byte, but not the 9s.
    std::size_t pos = 0;
    while (value.size() - pos > kSegmentSize) {
        addBytes(value.subspan(pos, kSegmentSize), !ascending);
        key_.push_back(kMoreSegments);
        pos += kSegmentSize;
    }
    const std::size_t rest = value.size() - pos;
    if (rest == 0)
        return;
    std::array<std::uint8_t, kSegmentSize + 1> last{};
    std::copy(value.begin() + static_cast<std::ptrdiff_t>(pos), value.end(), last.begin());
    last[kSegmentSize] = static_cast<std::uint8_t>(rest);
    addBytes(last, !ascending);
}

void IndexKeyEncoder::addBinary(std::span<const std::uint8_t> value, bool ascending)
{
    addStart(ascending);
    addSegmented(value, ascending);
}

void IndexKeyEncoder::addGuid(const std::array<std::uint8_t, 16> &stored, bool ascending)
{
    // Keys order GUIDs by their text form: the first three fields big-endian.
    std::array<std::uint8_t, 16> textOrder = stored;
    std::swap(textOrder[0], textOrder[3]);
    std::swap(textOrder[1], textOrder[2]);
    std::swap(textOrder[4], textOrder[5]);
    std::swap(textOrder[6], textOrder[7]);
    addStart(ascending);
    addSegmented(textOrder, ascending);
}

} // namespace accessdb::index
