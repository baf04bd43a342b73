/*
 * Builds a property blob byte by byte and checks that parseProperties turns it into per-object
 * maps of named, typed values, that one damaged byte or a truncation throws Error, and, on a
 * fixture database, that a calculated column reports its result type and its values decode as that
 * type. The helpers write every integer low byte first.
 */
#include "FixturePaths.h"

#include <accessdb/Database.h>
#include <accessdb/Properties.h>

#include <gtest/gtest.h>

using namespace accessdb;

namespace {

void put16(std::vector<std::uint8_t> &b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    put16(b, static_cast<std::uint16_t>(v));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

// A name is its length in bytes (two per character) followed by each ASCII character as a 16-bit
// unit, so "Price" takes 2 + 10 = 12 bytes.
void putName(std::vector<std::uint8_t> &b, const std::string &ascii)
{
    put16(b, static_cast<std::uint16_t>(ascii.size() * 2));
    for (char c : ascii)
        put16(b, static_cast<std::uint8_t>(c));
}

// A Jet 4 blob: names "Required" and "Format", then a map for column "Price" holding
// Required = true and Format = "Currency".
std::vector<std::uint8_t> sampleBlob()
{
    std::vector<std::uint8_t> blob = {'M', 'R', '2', 0};
    std::vector<std::uint8_t> names;
    putName(names, "Required");
    putName(names, "Format");
    // A chunk's length counts its own 4 bytes and the 2-byte type: "Required" (18 bytes) and
    // "Format" (14) make 6 + 32 = 38, so the values chunk starts at 4 + 38 = 42.
    put32(blob, static_cast<std::uint32_t>(6 + names.size()));
    put16(blob, 0x80);
    blob.insert(blob.end(), names.begin(), names.end());

    std::vector<std::uint8_t> values;
    std::vector<std::uint8_t> mapName;
    putName(mapName, "Price");
    // The map's leading length counts itself and the map name: 4 + 12 = 16.
    put32(values, static_cast<std::uint32_t>(4 + mapName.size()));
    values.insert(values.end(), mapName.begin(), mapName.end());
    // Required: Yes/No, one byte.
    put16(values, 9);
    values.insert(values.end(), {0, 0x01});
    // Name index 0 points at "Required" in the names chunk; with this length (2), the two bytes
    // above (2), the index (2), the data length 1 (2) and the data byte, the entry is the 9 bytes
    // it declares.
    put16(values, 0);
    put16(values, 1);
    values.push_back(0xFF);
    // Format: Text "Currency" in UTF-16.
    put16(values, 8 + 16);
    values.insert(values.end(), {0, 0x0A});
    // Name index 1 is "Format"; the 16 data bytes are 8 UTF-16 characters, which makes the entry's
    // 8 + 16 = 24.
    put16(values, 1);
    put16(values, 16);
    for (char c : std::string("Currency"))
        put16(values, static_cast<std::uint8_t>(c));
    put32(blob, static_cast<std::uint32_t>(6 + values.size()));
    put16(blob, 0x01);
    blob.insert(blob.end(), values.begin(), values.end());
    return blob;
}

ObjectProperties parse(const std::vector<std::uint8_t> &blob)
{
    return parseProperties(*Format::forVersionByte(1), ByteView(blob.data(), blob.size()));
}

} // namespace

TEST(Properties, ReadsNamedTypedValuesPerObject)
{
    const ObjectProperties properties = parse(sampleBlob());
    // Map and property lookups ignore case: "PRICE" and "required" both match.
    const PropertyMap *price = properties.map("PRICE");
    ASSERT_NE(price, nullptr);
    ASSERT_NE(price->find("required"), nullptr);
    EXPECT_EQ(price->find("Required")->value, Value{true});
    ASSERT_NE(price->find("Format"), nullptr);
    EXPECT_EQ(price->find("Format")->value, Value{std::string("Currency")});
    EXPECT_EQ(price->find("Caption"), nullptr);
    EXPECT_EQ(properties.map("Other"), nullptr);
    // An empty blob gives no maps, not an error.
    EXPECT_TRUE(parse({}).maps.empty());
}

TEST(Properties, RefusesDamagedBlobs)
{
    const auto good = sampleBlob();
    const std::size_t valuesChunk = 4 + 6 + 2 * (2 + 16) - 4; // after the names chunk
    struct Damage {
        const char *label;
        std::size_t at;
        std::uint8_t byte;
    };
    // Offsets 4 and 5 are the low and high bytes of the names chunk's length: 2 is below its
    // 6-byte header, and 0x40 adds 16384 bytes. Offset 10 is the first name's length. The last
    // offset, 42 + 6 + 4 + 2 + 10 + 4 = 68, is the low byte of the first entry's name index, set
    // to 7 while only names 0 and 1 exist.
    const Damage cases[] = {
        {"unknown header", 0, 'X'},
        {"chunk shorter than its header", 4, 2},
        {"chunk longer than the blob", 5, 0x40},
        {"name longer than its chunk", 10, 0xF0},
        {"value naming a missing name", valuesChunk + 6 + 4 + 2 + 10 + 4, 7},
    };
    for (const Damage &c : cases) {
        auto blob = good;
        blob[c.at] = c.byte;
        EXPECT_THROW(parse(blob), Error) << c.label;
    }
    auto truncated = good;
    // Dropping 3 bytes cuts into the Format text, so the values chunk claims more bytes than
    // remain.
    truncated.resize(good.size() - 3);
    EXPECT_THROW(parse(truncated), Error);
}

TEST(Properties, GiveCalculatedColumnsTheirResultType)
{
    ACCESSDB_REQUIRE_FIXTURES();
    const auto db = Database::open(fixtures::file("calcFieldTestV2010.accdb"));
    const auto properties = db->properties("Table1");
    ASSERT_NE(properties.map("LastFirst"), nullptr);
    EXPECT_NE(properties.map("LastFirst")->find("Expression"), nullptr);
    const auto def = db->tableDef("Table1");
    // MonthlySalary is declared Double but holds the Currency quotient Salary / 12.
    const Column *monthly = def->column("MonthlySalary");
    EXPECT_EQ(monthly->type(), ColumnType::Double);
    EXPECT_EQ(monthly->resultTypeCode, static_cast<std::uint8_t>(ColumnType::Currency));
    Cursor cursor = db->cursor("Table1");
    // A column's position in the row is its pointer's distance into def->columns.
    const auto at = [&](const char *name) { return std::size_t(def->column(name) - def->columns.data()); };
    int rows = 0;
    while (cursor.next()) {
        ++rows;
        const auto &values = cursor.values();
        // MonthlySalary comes back as Decimal, like Salary, not as double: its values are decoded
        // by the result type.
        const double salary = std::stod(std::get<Decimal>(values[at("Salary")]).text);
        const double monthlyValue = std::stod(std::get<Decimal>(values[at("MonthlySalary")]).text);
        EXPECT_NEAR(monthlyValue, salary / 12, 0.0001);
        EXPECT_TRUE(std::holds_alternative<bool>(values[at("IsRich")]));
    }
    EXPECT_GT(rows, 0);
    // Asking for an unknown object throws rather than giving empty properties.
    EXPECT_THROW(db->properties("NoSuchObject"), Error);
}
