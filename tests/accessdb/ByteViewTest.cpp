/*
 * Checks that ByteView reads multi-byte fields little-endian and that any read or slice reaching
 * past its bytes throws Error. The out-of-range cases include offsets and lengths whose end
 * position overflows size_t.
 */
#include <accessdb/Bytes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace accessdb;

TEST(ByteView, ReadsLittleEndianFields)
{
    const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
    const ByteView view(bytes.data(), bytes.size());
    EXPECT_EQ(view.u16(0), 0x0201);
    EXPECT_EQ(view.u24(1), 0x040302u);
    EXPECT_EQ(view.u32(4), 0x88070605u);
    // The 0x88 top byte sets the sign bit, so i32 gives the same bits as u32 read as a negative
    // number.
    EXPECT_EQ(view.i32(4), static_cast<std::int32_t>(0x88070605u));
    EXPECT_EQ(view.u64(0), 0x8807060504030201ull);
    EXPECT_EQ(view.uint(6, 1), 0x07u);
    EXPECT_EQ(view.uint(6, 2), 0x8807u);
}

TEST(ByteView, RefusesEveryReadOutsideItsBytes)
{
    const std::vector<std::uint8_t> bytes(8, 0);
    const ByteView view(bytes.data(), bytes.size());
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    EXPECT_THROW(view.u8(8), Error);
    EXPECT_THROW(view.u16(7), Error);
    EXPECT_THROW(view.u32(5), Error);
    EXPECT_THROW(view.u64(1), Error);
    EXPECT_THROW(view.u32(huge), Error);
    EXPECT_THROW(view.sub(4, 5), Error);
    EXPECT_THROW(view.sub(huge, 2), Error);     // offset wraps around
    EXPECT_THROW(view.sub(2, huge - 1), Error); // length wraps around
    EXPECT_THROW(view.from(9), Error);
    // A zero-length slice exactly at the end is allowed because 8 + 0 does not exceed 8. The
    // five-byte view from offset 3 refuses u32(2), since 2 + 4 = 6 exceeds 5.
    EXPECT_EQ(view.sub(8, 0).size(), 0u);
    EXPECT_EQ(view.from(3).size(), 5u);
    EXPECT_THROW(view.from(3).u32(2), Error); // a sub-view is bounded by its own size
}
