/*
 * Builds Jet 4 and Jet 3 rows byte by byte and checks how RowDecoder turns them into Values. The
 * cases cover fixed and variable columns, Nulls and Yes/No values taken from the null mask,
 * columns added after a row was written, and a Jet 3 row longer than 256 bytes. Damaged layouts
 * must throw Error. decode() gives the decoder a new MemoryPageFile for the format and collects
 * the values of one row.
 */
#include "MemoryPageFile.h"
#include "RowDecoder.h"

#include <gtest/gtest.h>

#include <bit>

using namespace accessdb;

namespace {

// Flag 0x01 is set only for fixed columns. fixedOffset places a fixed column within the fixed
// bytes, and varIndex orders the variable ones.
Column column(const char *name, ColumnType type, std::uint16_t number, std::uint16_t length, bool fixed,
              std::uint16_t fixedOffset = 0, std::uint16_t varIndex = 0)
{
    Column c;
    c.name = name;
    c.typeCode = static_cast<std::uint8_t>(type);
    c.number = number;
    c.length = length;
    c.flags = fixed ? 0x01 : 0x00;
    c.fixedOffset = fixedOffset;
    c.varIndex = varIndex;
    return c;
}

// id Long, name Text, flag Yes/No, amount Double, note Text: the last two as if added later.
std::shared_ptr<TableDef> sampleTable()
{
    auto table = std::make_shared<TableDef>();
    table->name = "sample";
    table->varColumnCount = 2;
    // flag has length 0 and takes no fixed bytes, so amount shares offset 4 with it: id fills
    // bytes 0–3 and amount 4–11. flag's value comes from its null-mask bit.
    table->columns = {
        column("id", ColumnType::Long, 0, 4, true, 0),
        column("name", ColumnType::Text, 1, 100, false, 0, 0),
        column("flag", ColumnType::Boolean, 2, 0, true, 4),
        column("amount", ColumnType::Double, 3, 8, true, 4),
        column("note", ColumnType::Text, 4, 100, false, 0, 1),
    };
    return table;
}

void put16(std::vector<std::uint8_t> &row, std::uint16_t value)
{
    row.push_back(static_cast<std::uint8_t>(value));
    row.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::vector<std::uint8_t> utf16(const std::string &ascii)
{
    std::vector<std::uint8_t> bytes;
    for (char c : ascii) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// A Jet 4 row: column count, fixed bytes, variable fields, their offsets (last first), the
// variable count and the null mask.
std::vector<std::uint8_t> jet4Row(std::uint16_t columnCount, const std::vector<std::uint8_t> &fixed,
                                  const std::vector<std::vector<std::uint8_t>> &vars, std::uint8_t nullMask)
{
    std::vector<std::uint8_t> row;
    put16(row, columnCount);
    row.insert(row.end(), fixed.begin(), fixed.end());
    // For "all present", the count is at 0–1, the 12 fixed bytes at 2–13, "Ann" at 14–19 and "x"
    // at 20–21. The offsets 22, 20 and 14 take 22–27, the variable count 2 is at 28–29 and the
    // mask at 30: 31 bytes.
    std::vector<std::uint16_t> offsets;
    for (const auto &field : vars) {
        offsets.push_back(static_cast<std::uint16_t>(row.size()));
        row.insert(row.end(), field.begin(), field.end());
    }
    // A last offset marks where the last field ends, so n fields have n + 1 offsets.
    offsets.push_back(static_cast<std::uint16_t>(row.size()));
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        put16(row, *it);
    put16(row, static_cast<std::uint16_t>(vars.size()));
    // One byte holds a bit for each of up to 8 columns, bit 0 for the first.
    row.push_back(nullMask);
    return row;
}

std::vector<std::uint8_t> fixedPart(std::int32_t id, double amount)
{
    std::vector<std::uint8_t> bytes(12);
    // bit_cast gives the double's IEEE bits, which are written low byte first at offset 4 to match
    // amount's fixedOffset.
    const auto raw = std::bit_cast<std::uint64_t>(amount);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(id) >> (8 * i));
    for (int i = 0; i < 8; ++i)
        bytes[4 + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    return bytes;
}

std::vector<Value> decode(const Format &format, std::shared_ptr<TableDef> table, const std::vector<std::uint8_t> &row)
{
    auto pages = std::make_shared<MemoryPageFile>(format);
    RowDecoder decoder(pages, table);
    std::vector<Value> values;
    decoder.decode(ByteView(row.data(), row.size()), {}, values);
    return values;
}

const Format &jet4() { return *Format::forVersionByte(1); }

} // namespace

TEST(RowDecoder, DecodesFixedVariableNullAndYesNoColumns)
{
    const struct {
        const char *label;
        std::vector<std::uint8_t> row;
        std::vector<Value> expected;
    } cases[] = {
        {"all present",
         jet4Row(5, fixedPart(7, 2.5), {utf16("Ann"), utf16("x")}, 0b11111),
         {std::int64_t{7}, std::string("Ann"), true, 2.5, std::string("x")}},
        {"nulls and a false Yes/No",
         jet4Row(5, fixedPart(-3, 0), {{}, {}}, 0b01001),
         {std::int64_t{-3}, Value{}, false, 0.0, Value{}}}, // 0.0 is a value: its bit is set
        {"empty text is not null",
         jet4Row(5, fixedPart(1, 1), {{}, {}}, 0b11011),
         {std::int64_t{1}, std::string(), false, 1.0, std::string()}},
    };
    // In 0b01001 only bits 0 and 3 are set: id and amount have values, name and note are Null, and
    // flag reads false. In 0b11011 only flag's bit is clear, so the empty fields are empty
    // strings.
    for (const auto &c : cases) {
        EXPECT_EQ(decode(jet4(), sampleTable(), c.row), c.expected) << c.label;
    }
}

TEST(RowDecoder, TreatsColumnsAddedAfterARowWasWrittenAsNull)
{
    // Written when the table had id, name and flag: three columns, one variable.
    std::vector<std::uint8_t> fixed = fixedPart(9, 0);
    // Only id's 4 bytes remain. Columns past the row's count of 3 (amount and note) decode as
    // Null, while flag is true from bit 2.
    fixed.resize(4);
    const auto row = jet4Row(3, fixed, {utf16("Old")}, 0b111);
    const std::vector<Value> expected = {std::int64_t{9}, std::string("Old"), true, Value{}, Value{}};
    EXPECT_EQ(decode(jet4(), sampleTable(), row), expected);
}

TEST(RowDecoder, RefusesCorruptLayouts)
{
    const auto good = jet4Row(5, fixedPart(7, 2.5), {utf16("Ann"), utf16("x")}, 0b11111);
    struct Damage {
        const char *label;
        std::vector<std::uint8_t> row;
    };
    std::vector<Damage> cases;
    auto damaged = [&](const char *label, auto change) {
        auto row = good;
        change(row);
        cases.push_back({label, row});
    };
    // The offsets sit just before the variable count (2 bytes) and the null mask (1 byte).
    const std::size_t countAt = good.size() - 3;
    // countAt is 28 in the 31-byte row, and the offsets 22, 20 and 14 sit at 22, 24 and 26. A
    // count of 0xF0 asks for 240 offsets.
    damaged("variable count larger than the row", [&](auto &row) { row[countAt] = 0xF0; });
    // Byte 26 is the low byte of the first field's offset, 14; 240 lies past the row.
    damaged("offset past the row's end", [&](auto &row) { row[countAt - 2] = 0xF0; });
    // The middle offset 20 becomes 1, below the first field's 14.
    damaged("offsets going backwards", [&](auto &row) { row[countAt - 4] = 0x01; row[countAt - 3] = 0; });
    // A count of 65535 columns needs an 8192-byte null mask.
    damaged("column count needing a larger null mask than the row", [&](auto &row) { row[0] = 0xFF; row[1] = 0xFF; });
    // The column count 5 is followed by only 5 bytes, where the fixed columns need 12.
    cases.push_back({"row shorter than its fixed columns", {5, 0, 1, 2, 0, 0, 0x1F}});
    for (const auto &c : cases)
        EXPECT_THROW(decode(jet4(), sampleTable(), c.row), Error) << c.label;
}

TEST(RowDecoder, FollowsTheJet3JumpTableInRowsLongerThan256Bytes)
{
    auto table = std::make_shared<TableDef>();
    table->varColumnCount = 2;
    table->columns = {column("long", ColumnType::Text, 0, 255, false, 0, 0),
                      column("short", ColumnType::Text, 1, 255, false, 0, 1)};
    const std::string longText(300, 'a');
    // In this Jet 3 row, the column count, each offset, the jump table, the variable count and the
    // null mask each take one byte, and an offset keeps only its low byte.
    std::vector<std::uint8_t> row = {2};                          // column count
    row.insert(row.end(), longText.begin(), longText.end());      // offset 1
    row.insert(row.end(), {'h', 'e', 'l', 'l', 'o'});             // offset 301
    // The offsets 306, 301 and 1 are stored as 50, 45 and 1. The jump byte makes the decoder add
    // 256 from column 1 on, which places "hello" at 301–306 and the long text at 1–301.
    row.insert(row.end(), {306 - 256, 301 - 256, 1});             // offsets, end first
    row.push_back(1);                                             // jump: column 1 crosses 256
    row.push_back(2);                                             // variable count
    row.push_back(0b11);                                          // null mask
    const std::vector<Value> expected = {longText, std::string("hello")};
    EXPECT_EQ(decode(*Format::forVersionByte(0), table, row), expected);
}
