// Row values as the engine reads them become the keys the typed encoder gives for the same
// numbers and texts; values that cannot be keyed are refused.
#include "index/IndexKeyError.h"
#include "index/RowKeyEncoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace accessdb;
using accessdb::index::DecimalKeyStyle;
using accessdb::index::IndexKeyEncoder;
using accessdb::index::IndexKeyError;
using accessdb::index::RowKeyEncoder;
using accessdb::index::TextSortOrder;

namespace {

using Key = std::vector<std::uint8_t>;

// The format comes from the version byte. The tests below use 0, 1 and 2 (named jet4 and ace) and
// 3, and pass the sort order and sort-order version through unchanged.
DatabaseInfo databaseOf(std::uint8_t versionByte, std::uint16_t sortOrder = 1033,
                        std::uint8_t sortVersion = 0)
{
    DatabaseInfo info;
    info.format = Format::forVersionByte(versionByte);
    info.sortOrder = sortOrder;
    info.sortOrderVersion = sortVersion;
    return info;
}

// A table of one column, indexed ascending or descending.
struct OneColumnIndex {
    TableDef table;
    RealIndex index;

    // Builds one column named "c" with the given type code and scale. The index covers column
    // position 0 in the given direction.
    OneColumnIndex(ColumnType type, std::uint8_t scale = 0, bool ascending = true)
    {
        Column column;
        column.name = "c";
        column.typeCode = static_cast<std::uint8_t>(type);
        column.scale = scale;
        table.name = "t";
        table.columns = {column};
        index.columns = {{0, ascending}};
    }
    // A new RowKeyEncoder is made on every call, and the one value is passed as a whole row.
    Key encode(const DatabaseInfo &db, const Value &value) const
    {
        return RowKeyEncoder(db, table, index).encode({value});
    }
};

// Places a 64-bit value in the low eight bytes, most significant byte first. For example, 700
// (0x02BC) puts 0x02 at index 14 and 0xBC at index 15.
std::array<std::uint8_t, 16> magnitude(std::uint64_t value)
{
    std::array<std::uint8_t, 16> out{};
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(15 - i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return out;
}

// Builds the expected key straight from the typed encoder, for comparison with what RowKeyEncoder
// produces.
Key direct(const std::function<void(IndexKeyEncoder &)> &add)
{
    IndexKeyEncoder e;
    add(e);
    return e.take();
}

} // namespace

TEST(IndexRowKey, ExactNumbersAreScaledToTheColumn)
{
    const DatabaseInfo jet4 = databaseOf(1);
    const DatabaseInfo ace = databaseOf(2);
    struct Case {
        ColumnType type;
        std::uint8_t scale;
        const char *text;
        // Held by reference: the cases point at the jet4 and ace locals, which outlive the vector.
        const DatabaseInfo &db;
        Key expected;
    };
    // The text is scaled to an integer by the column's scale. At scale 4, "12.3456" becomes 123456
    // and "-0.5" becomes -5000. At scale 2, "7" becomes 700 and "-1.5" becomes a negative
    // magnitude of 150. Decimal keys take the Legacy style in the version-1 database and Fixed in
    // version 2.
    const std::vector<Case> cases = {
        {ColumnType::Currency, 4, "12.3456", jet4, direct([](auto &e) { e.addInteger(123456, 8, true); })},
        {ColumnType::Currency, 4, "-0.5", jet4, direct([](auto &e) { e.addInteger(-5000, 8, true); })},
        {ColumnType::Currency, 4, "922337203685477.5807", jet4,
         direct([](auto &e) { e.addInteger(INT64_MAX, 8, true); })},
        {ColumnType::Currency, 4, "-922337203685477.5808", jet4,
         direct([](auto &e) { e.addInteger(INT64_MIN, 8, true); })},
        {ColumnType::Decimal, 2, "-1.5", jet4,
         direct([](auto &e) { e.addDecimal(true, magnitude(150), DecimalKeyStyle::Legacy, true); })},
        {ColumnType::Decimal, 2, "7", ace,
         direct([](auto &e) { e.addDecimal(false, magnitude(700), DecimalKeyStyle::Fixed, true); })},
        {ColumnType::Decimal, 0, "18446744073709551615", ace,
         direct([](auto &e) { e.addDecimal(false, magnitude(UINT64_MAX), DecimalKeyStyle::Fixed, true); })},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OneColumnIndex(c.type, c.scale).encode(c.db, Decimal{c.text}), c.expected) << c.text;
}

TEST(IndexRowKey, UnkeyableValuesAreRefused)
{
    const DatabaseInfo jet4 = databaseOf(1);
    struct Case {
        const char *what;
        ColumnType type;
        std::uint8_t scale;
        Value value;
    };
    // The currency case is one above INT64_MAX once scaled. 10^39 exceeds 2^128, which is about
    // 3.4 × 10^38. Exponent notation and a text with no digits are rejected as numbers. A
    // std::string given for a Long column is the wrong kind of value.
    const std::vector<Case> cases = {
        {"more decimals than the scale", ColumnType::Decimal, 2, Decimal{"1.234"}},
        {"currency beyond 64 bits", ColumnType::Currency, 4, Decimal{"922337203685477.5808"}},
        {"decimal beyond 128 bits", ColumnType::Decimal, 0, Decimal{"1" + std::string(39, '0')}},
        {"not a number", ColumnType::Decimal, 0, Decimal{"1e5"}},
        {"no digits", ColumnType::Decimal, 2, Decimal{"-."}},
        {"OLE objects have no keys", ColumnType::Ole, 0, Binary{1, 2, 3}},
        {"a value of the wrong kind", ColumnType::Long, 0, std::string("12")},
    };
    for (const Case &c : cases)
        EXPECT_THROW(OneColumnIndex(c.type, c.scale).encode(jet4, c.value), IndexKeyError) << c.what;
}

TEST(IndexRowKey, TextFollowsTheDatabaseSortOrder)
{
    const OneColumnIndex text(ColumnType::Text);
    // The row value is the UTF-8 form of `value`, so the encoder must convert it to UTF-16 before
    // keying.
    const std::u16string value = u"Gr\u00fc\u00dfe \U0001F600";
    const Value utf8 = std::string("Gr\xC3\xBC\xC3\x9F"
                                   "e \xF0\x9F\x98\x80");
    struct Case {
        std::uint8_t versionByte;
        std::uint8_t sortVersion;
        TextSortOrder order;
    };
    // Version byte 1 with sort version 0 must key as GeneralLegacy, and version byte 3 with sort
    // version 1 as General.
    for (const Case &c : {Case{1, 0, TextSortOrder::GeneralLegacy}, Case{3, 1, TextSortOrder::General}})
        EXPECT_EQ(text.encode(databaseOf(c.versionByte, 1033, c.sortVersion), utf8),
                  direct([&](auto &e) { e.addText(value, c.order, true); }));
    // Jet 3 text is Windows-1252: no emoji, but the rest follows Access 97's order.
    EXPECT_EQ(text.encode(databaseOf(0), std::string("Gr\xC3\xBC\xC3\x9F"
                                                     "e")),
              direct([](auto &e) { e.addText(u"Gr\u00fc\u00dfe", TextSortOrder::General97, true); }));
}

TEST(IndexRowKey, UnknownSortOrderRefusesTextButNotNumbers)
{
    // Sort order 1053 has no text order here. Text under it must throw, while a Long column is
    // still keyed as a 4-byte integer.
    const DatabaseInfo swedish = databaseOf(1, 1053, 0);
    EXPECT_THROW(OneColumnIndex(ColumnType::Text).encode(swedish, std::string("a")), IndexKeyError);
    EXPECT_EQ(OneColumnIndex(ColumnType::Long).encode(swedish, std::int64_t{5}),
              direct([](auto &e) { e.addInteger(5, 4, true); }));
    try {
        index::textSortOrderOf(*swedish.format, 1053, 0);
        ADD_FAILURE() << "sort order 1053 accepted";
    } catch (const IndexKeyError &error) {
        // The error message must name the refused sort order.
        EXPECT_NE(std::string(error.what()).find("1053"), std::string::npos) << error.what();
    }
}

TEST(IndexRowKey, NullsAndYesNoColumns)
{
    const DatabaseInfo jet4 = databaseOf(1);
    // A descending Yes/No column. A null value keys exactly like No.
    OneColumnIndex flag(ColumnType::Boolean, 0, false);
    EXPECT_EQ(flag.encode(jet4, Value{}), direct([](auto &e) { e.addBoolean(false, false); }));
    EXPECT_EQ(flag.encode(jet4, true), direct([](auto &e) { e.addBoolean(true, false); }));
    const RowKeyEncoder encoder(jet4, flag.table, flag.index);
    // anyNull is false even for a null value, because the column is Yes/No.
    EXPECT_FALSE(encoder.anyNull({Value{}})) << "a Yes/No value is never null";

    OneColumnIndex number(ColumnType::Double, 0, false);
    // Other column types key a null with addNull.
    EXPECT_EQ(number.encode(jet4, Value{}), direct([](auto &e) { e.addNull(false); }));
    const RowKeyEncoder numbers(jet4, number.table, number.index);
    EXPECT_TRUE(numbers.allNull({Value{}}));
    EXPECT_FALSE(numbers.allNull({2.5}));
}
