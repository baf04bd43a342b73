/*
 * Reads little-endian integers and sub-views out of a ByteView; every read passes through check
 * first, so a read outside the view throws accessdb::Error naming the offset, length and size.
 */
#include <accessdb/Bytes.h>

namespace accessdb {

std::size_t ByteView::check(std::size_t at, std::size_t length) const
{
    // Written so that at + length is never computed and cannot wrap: with 10 bytes, at 8 and
    // length 4 gives 4 > 2, so it throws.
    if (at > bytes_.size() || length > bytes_.size() - at)
        throw Error("read of " + std::to_string(length) + " bytes at offset " + std::to_string(at) +
                    " lies outside a structure of " + std::to_string(bytes_.size()) + " bytes");
    return at;
}

std::uint16_t ByteView::u16(std::size_t at) const
{
    const auto *p = bytes_.data() + check(at, 2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t ByteView::u24(std::size_t at) const
{
    const auto *p = bytes_.data() + check(at, 3);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

std::uint32_t ByteView::u32(std::size_t at) const
{
    const auto *p = bytes_.data() + check(at, 4);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t ByteView::u64(std::size_t at) const
{
    // Checks all eight bytes first, so an overrun reports the 8-byte read, not a half.
    check(at, 8);
    return std::uint64_t(u32(at)) | std::uint64_t(u32(at + 4)) << 32;
}

std::uint32_t ByteView::uint(std::size_t at, std::size_t width) const
{
    // Any width other than 1 reads two bytes.
    return width == 1 ? u8(at) : u16(at);
}

ByteView ByteView::sub(std::size_t at, std::size_t length) const
{
    return ByteView(bytes_.subspan(check(at, length), length));
}

} // namespace accessdb
