// Index keys must sort byte by byte exactly as Access orders the values they encode.
#include "index/IndexKeyEncoder.h"
#include "index/IndexKeyError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using accessdb::index::DecimalKeyStyle;
using accessdb::index::IndexKeyEncoder;
using accessdb::index::IndexKeyError;
using accessdb::index::TextSortOrder;

namespace {

using Key = std::vector<std::uint8_t>;
using Add = std::function<void(IndexKeyEncoder &, bool ascending)>;

// Builds a fresh encoder for every key, so each key holds exactly one column. The key is read with
// take().
Key keyOf(const Add &add, bool ascending)
{
    IndexKeyEncoder encoder;
    add(encoder, ascending);
    return encoder.take();
}

// Asserts that the keys of `values` (listed in ascending value order, nulls excluded) rise
// strictly in an ascending column, fall strictly in a descending one, and that null sorts first
// ascending and last descending.
void expectOrdered(const std::string &what, const std::vector<Add> &values)
{
    // Each direction is checked on its own. keys[0] is always the null key, and keys[1..] follow
    // `values` in the same order.
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(what + (ascending ? " ascending" : " descending"));
        std::vector<Key> keys;
        keys.push_back(keyOf([](IndexKeyEncoder &e, bool asc) { e.addNull(asc); }, ascending));
        for (const Add &add : values)
            keys.push_back(keyOf(add, ascending));
        // Only neighbours are compared, starting at 1 to skip the null key. With three values,
        // keys has four entries and i runs 1, 2, checking keys[1] against keys[2] and keys[2]
        // against keys[3]. The comparisons are strict, so two equal values in a list fail the
        // test.
        for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
            if (ascending)
                EXPECT_LT(keys[i], keys[i + 1]) << "values " << i - 1 << " and " << i;
            else
                EXPECT_GT(keys[i], keys[i + 1]) << "values " << i - 1 << " and " << i;
        }
        // The null key is compared with every value key, not just the first. The comparison is
        // std::vector's lexicographic order, which is the byte-by-byte order with a proper prefix
        // sorting first.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (ascending)
                EXPECT_LT(keys[0], keys[i]) << "null before value " << i - 1;
            else
                EXPECT_GT(keys[0], keys[i]) << "null after value " << i - 1;
        }
    }
}

// Wraps each value in its own callback. The closure copies both the value and `add`, so the
// callbacks stay valid after `values` and the caller's lambda are gone.
template <typename T>
std::vector<Add> adders(const std::vector<T> &values, std::function<void(IndexKeyEncoder &, T, bool)> add)
{
    std::vector<Add> out;
    for (const T &value : values)
        out.push_back([value, add](IndexKeyEncoder &e, bool asc) { add(e, value, asc); });
    return out;
}

// Builds a 128-bit magnitude most significant byte first. `high` fills bytes 0–7 and `low` fills
// bytes 8–15. For example, magnitude(256) sets only index 14 to 0x01, and magnitude(0, 1) sets
// index 7, which is 2^64.
std::array<std::uint8_t, 16> magnitude(unsigned long long low, unsigned long long high = 0)
{
    std::array<std::uint8_t, 16> out{};
    for (int i = 0; i < 8; ++i) {
        out[static_cast<std::size_t>(15 - i)] = static_cast<std::uint8_t>(low >> (8 * i));
        out[static_cast<std::size_t>(7 - i)] = static_cast<std::uint8_t>(high >> (8 * i));
    }
    return out;
}

} // namespace

TEST(IndexKeyEncoder, IntegersOfEveryWidthSortNumerically)
{
    struct Case {
        int width;
        std::vector<std::int64_t> values;
    };
    // Each width lists its own extremes beside values that cross byte boundaries (±256, ±65536,
    // ±2^40). This way sign handling and carries between bytes both show in the order.
    const std::vector<Case> cases = {
        {2, {-32768, -256, -1, 0, 1, 255, 256, 32767}},
        {4,
         {std::numeric_limits<std::int32_t>::min(), -65536, -1, 0, 1, 65536,
          std::numeric_limits<std::int32_t>::max()}},
        {8,
         {std::numeric_limits<std::int64_t>::min(), -(1LL << 40), -1, 0, 1, 1LL << 40,
          std::numeric_limits<std::int64_t>::max()}},
    };
    for (const Case &c : cases) {
        const int width = c.width;
        expectOrdered("width " + std::to_string(width),
                      adders<std::int64_t>(c.values, [width](IndexKeyEncoder &e, std::int64_t v, bool asc) {
                          e.addInteger(v, width, asc);
                      }));
        // Every value takes the start flag and exactly `width` bytes.
        EXPECT_EQ(
            keyOf([&](IndexKeyEncoder &e, bool asc) { e.addInteger(c.values.front(), width, asc); }, true)
                .size(),
            static_cast<std::size_t>(width) + 1);
    }
}

// 127 and 128 sit next to each other, so a high bit read as a sign would put 128 first.
TEST(IndexKeyEncoder, BytesSortAsUnsigned)
{
    expectOrdered("byte",
                  adders<std::uint8_t>({0, 1, 127, 128, 254, 255}, [](IndexKeyEncoder &e, std::uint8_t v,
                                                                      bool asc) { e.addByte(v, asc); }));
}

TEST(IndexKeyEncoder, FloatingPointSortsNumerically)
{
    // The infinities bound the list at both ends. Values near zero on either side check that signs
    // of tiny magnitudes still order correctly.
    const double inf = std::numeric_limits<double>::infinity();
    expectOrdered(
        "double",
        adders<double>({-inf, -1e300, -2.5, -1.0, -1e-300, 0.0, 1e-300, 0.5, 1.0, 36526.75, 1e300, inf},
                       [](IndexKeyEncoder &e, double v, bool asc) { e.addDouble(v, asc); }));
    const float finf = std::numeric_limits<float>::infinity();
    expectOrdered("single",
                  adders<float>({-finf, -3.0e38f, -1.0f, -1e-38f, 0.0f, 1e-38f, 1.0f, 3.0e38f, finf},
                                [](IndexKeyEncoder &e, float v, bool asc) { e.addSingle(v, asc); }));
}

TEST(IndexKeyEncoder, DecimalsSortNumerically)
{
    // The sign is kept apart from the 16-byte magnitude, matching the arguments addDecimal takes.
    struct Signed {
        bool negative;
        std::array<std::uint8_t, 16> magnitude;
    };
    // In ascending value order these are -2^64, -(2^64-1), -256, -1, 0, 1, 256, 2^64-1 and 2^64.
    // The pairs at 2^64 cross from the low eight bytes into the high eight.
    const std::vector<Signed> values = {
        {true, magnitude(0, 1)}, {true, magnitude(~0ULL)},  {true, magnitude(256)},
        {true, magnitude(1)},    {false, magnitude(0)},     {false, magnitude(1)},
        {false, magnitude(256)}, {false, magnitude(~0ULL)}, {false, magnitude(0, 1)},
    };
    // Access 2007 and later order Decimal keys correctly in both directions.
    expectOrdered("fixed", adders<Signed>(values, [](IndexKeyEncoder &e, Signed v, bool asc) {
                      e.addDecimal(v.negative, v.magnitude, DecimalKeyStyle::Fixed, asc);
                  }));
    // Jet 4 orders ascending keys correctly; its descending order is known to be wrong.
    std::vector<Key> legacy;
    // Only ascending Legacy keys are built. Being sorted with no equal neighbours means they rise
    // strictly, which is the same check expectOrdered makes ascending.
    for (const Signed &v : values)
        legacy.push_back(
            keyOf([&](IndexKeyEncoder &e,
                      bool asc) { e.addDecimal(v.negative, v.magnitude, DecimalKeyStyle::Legacy, asc); },
                  true));
    EXPECT_TRUE(std::is_sorted(legacy.begin(), legacy.end()));
    EXPECT_EQ(std::adjacent_find(legacy.begin(), legacy.end()), legacy.end());
}

TEST(IndexKeyEncoder, NegativeZeroDecimalIsZero)
{
    // A negative sign on a zero magnitude must change nothing, in either style and either
    // direction.
    for (DecimalKeyStyle style : {DecimalKeyStyle::Legacy, DecimalKeyStyle::Fixed})
        for (bool asc : {true, false})
            EXPECT_EQ(
                keyOf([&](IndexKeyEncoder &e, bool a) { e.addDecimal(true, magnitude(0), style, a); }, asc),
                keyOf([&](IndexKeyEncoder &e, bool a) { e.addDecimal(false, magnitude(0), style, a); }, asc));
}

TEST(IndexKeyEncoder, BinarySortsLexicographicallyWithLengthsBreakingTies)
{
    using Bytes = std::vector<std::uint8_t>;
    // (An empty value is left out: its key is the start flag alone, which Access sorts first in
    // both directions.)
    const std::vector<Bytes> values = {
        {0x00},
        {0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x01},
        {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
         0x11},
        {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    expectOrdered("binary",
                  adders<Bytes>(values, [](IndexKeyEncoder &e, Bytes v, bool asc) { e.addBinary(v, asc); }));
}

TEST(IndexKeyEncoder, GuidsSortByTheirTextForm)
{
    // Stored GUIDs keep their first three fields little-endian; the key must follow the text
    // "{00000001-...}" < "{00000100-...}" < "{01000000-...}", not the stored bytes.
    using G = std::array<std::uint8_t, 16>;
    // The first three fields are read little-endian, so byte 0 is the least significant byte of
    // the first field and byte 3 its most significant. The values therefore rise as 0x00000001,
    // 0x00000100 and 0x01000000 in the first field, then through the second and third fields. The
    // 0xFF in the last byte of the first value shows that later bytes never outweigh the first
    // field.
    const std::vector<G> values = {
        G{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF},
        G{0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        G{0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        G{0, 0, 0, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        G{0, 0, 0, 0x01, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        G{0, 0, 0, 0x01, 0, 0x01, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    expectOrdered("guid", adders<G>(values, [](IndexKeyEncoder &e, G v, bool asc) { e.addGuid(v, asc); }));
}

TEST(IndexKeyEncoder, YesSortsBeforeNoAndIsNeverNull)
{
    for (bool asc : {true, false}) {
        const Key yes = keyOf([](IndexKeyEncoder &e, bool a) { e.addBoolean(true, a); }, asc);
        const Key no = keyOf([](IndexKeyEncoder &e, bool a) { e.addBoolean(false, a); }, asc);
        // Yes must be below No exactly when ascending. EXPECT_NE also keeps the two keys apart
        // when the direction is descending.
        EXPECT_EQ(asc, yes < no);
        EXPECT_NE(yes, no);
    }
}

TEST(IndexKeyEncoder, ColumnsConcatenateSoTheFirstColumnDecides)
{
    // (1, "zz") < (2, "aa") whatever the second column says; within equal first columns the
    // second (descending) column decides in reverse.
    auto key = [](std::int64_t first, const std::u16string &second) {
        IndexKeyEncoder e;
        e.addInteger(first, 4, true);
        e.addText(second, TextSortOrder::GeneralLegacy, false);
        return e.take();
    };
    // The integer bytes differ first, so the text never gets a say.
    EXPECT_LT(key(1, u"zz"), key(2, u"aa"));
    // With equal integers the descending text decides, putting "aa" above "zz".
    EXPECT_GT(key(1, u"aa"), key(1, u"zz"));
}

TEST(IndexKeyEncoder, TextErrorLeavesTheKeyUnchanged)
{
    IndexKeyEncoder e;
    // 0xD800 is a high surrogate half with nothing after it. The key is read with key() rather
    // than take(), so the encoder stays usable and the bytes before and after the throw can be
    // compared.
    e.addInteger(7, 4, true);
    const Key before = e.key();
    EXPECT_THROW(e.addText(std::u16string(u"ab") + char16_t(0xD800), TextSortOrder::General, true),
                 IndexKeyError);
    EXPECT_EQ(before, e.key());
}
