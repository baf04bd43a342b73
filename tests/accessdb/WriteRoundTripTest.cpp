// Property-style round trips: random schemas and rows written by the Writer come back
// identically through our reader, pass the consistency check, and agree with the independent
// readers (mdb-tools and mdb-reader).
#include "TempFile.h"
#include "WriteTestSupport.h"

#include <accessdb/Database.h>
#include <accessdb/Writer.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace accessdb;
using writetest::ValueGenerator;

namespace {

// The indexed flag is passed to gen.text for the values of every column that belongs to an index.
struct ColumnPlan {
    ColumnSpec design;
    bool indexed = false;
};

// A column of a random type with random limits.
ColumnSpec randomColumn(ValueGenerator &gen, int number)
{
    static const ColumnType types[] = {ColumnType::Text,     ColumnType::Memo,   ColumnType::Byte,    ColumnType::Integer,
                                       ColumnType::Long,     ColumnType::Single, ColumnType::Double,  ColumnType::Decimal,
                                       ColumnType::Currency, ColumnType::DateTime, ColumnType::Boolean, ColumnType::Ole,
                                       ColumnType::Binary,   ColumnType::Guid};
    ColumnSpec design;
    design.name = "c" + std::to_string(number);
    // Each of the fourteen types is drawn with the same chance. AutoNumber is set only on the id
    // column.
    design.type = types[gen.number(0, static_cast<int>(std::size(types)) - 1)];
    // Length matters only to Text, where randomValue further caps it at 40 characters, and to
    // Binary, where it is the exact value size.
    design.length = static_cast<std::uint16_t>(design.type == ColumnType::Binary ? gen.number(1, 100) : gen.number(1, 255));
    design.precision = static_cast<std::uint8_t>(gen.number(1, 28));
    // Scale never exceeds precision; for example, a precision of 5 gives a scale from 0 to 5.
    design.scale = static_cast<std::uint8_t>(gen.number(0, design.precision));
    // A required column never receives Null from randomValue.
    design.required = gen.chance(20);
    return design;
}

// Returns one of a numeric type's limits. Currency's are the 64-bit integer range scaled by 10^4.
// Every other type gives Null, meaning no extreme.
Value extremeNumber(ValueGenerator &gen, ColumnType type)
{
    switch (type) {
    case ColumnType::Byte: return std::int64_t{gen.chance(50) ? 0 : 255};
    case ColumnType::Integer: return std::int64_t{gen.chance(50) ? INT16_MIN : INT16_MAX};
    case ColumnType::Long: return std::int64_t{gen.chance(50) ? INT32_MIN : INT32_MAX};
    case ColumnType::Single: return gen.chance(50) ? FLT_MAX : -FLT_MIN;
    case ColumnType::Double: {
        const double choices[] = {DBL_MAX, -DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), 0.0};
        return choices[gen.number(0, 4)];
    }
    case ColumnType::Currency: return Decimal{gen.chance(50) ? "922337203685477.5807" : "-922337203685477.5808"};
    default: return {};
    }
}

// A value as the reader gives it back, within the column's limits.
Value randomValue(ValueGenerator &gen, const ColumnPlan &column, bool big)
{
    const ColumnSpec &design = column.design;
    // A Yes/No column is returned before the Null chance, so it never receives Null, even when it
    // is not required.
    if (design.type == ColumnType::Boolean)
        return gen.chance(50);
    if (!design.required && gen.chance(15))
        return {};
    if (gen.chance(10)) {
        Value extreme = extremeNumber(gen, design.type);
        // If the type has no extreme, the draw falls through to an ordinary value.
        if (!isNull(extreme))
            return extreme;
    }
    switch (design.type) {
    case ColumnType::Text: return gen.text(std::min<std::size_t>(design.length, 40), column.indexed);
    // A big memo is 1 MiB of 'm' plus ten random characters, long enough to need a chain of rows
    // across pages.
    case ColumnType::Memo: return big ? std::string(1 << 20, 'm') + gen.text(10, false) : gen.text(gen.chance(50) ? 20 : 900, false);
    case ColumnType::Byte: return std::int64_t{gen.number(0, 255)};
    case ColumnType::Integer: return std::int64_t{gen.number(INT16_MIN, INT16_MAX)};
    case ColumnType::Long: return std::int64_t{gen.number(INT32_MIN, INT32_MAX)};
    // Quarters print the same in every reader; exactness of other floats is shown by our reader.
    case ColumnType::Single: return static_cast<float>(gen.number(-4000000, 4000000)) / 4.0f;
    case ColumnType::Double: return std::uniform_real_distribution<double>(-1e300, 1e300)(gen.engine());
    case ColumnType::Decimal: return Decimal{gen.decimalText(design.precision, design.scale)};
    case ColumnType::Currency: return Decimal{gen.decimalText(15, 4)};
    case ColumnType::DateTime: return gen.date();
    case ColumnType::Ole: {
        if (big) {
            Binary blob = gen.bytes(16);
            // A big OLE value is 16 random bytes padded with 0xA5 up to 1 MiB.
            blob.resize(1 << 20, 0xA5);
            return blob;
        }
        return gen.bytes(gen.chance(50) ? 30 : 3000);
    }
    case ColumnType::Binary: return gen.bytes(design.length);
    case ColumnType::Guid: {
        Guid guid;
        for (auto &b : guid.bytes)
            b = static_cast<std::uint8_t>(gen.number(0, 255));
        return guid;
    }
    default: return {};
    }
}

struct Plan {
    TableSpec design;
    std::vector<ColumnPlan> columns;
    // Rows keep the ids 1 to n expected back, while the writer is handed Null in that column.
    std::vector<std::vector<Value>> rows; // as expected back
};

// A table with an AutoNumber primary key, random columns, and random plain indexes over
// fixed-size and text columns (ascending and descending, one or two columns).
Plan randomTable(ValueGenerator &gen, const std::string &name, int rows, bool withBigValues)
{
    Plan plan;
    plan.design.name = name;
    ColumnSpec id{"id", ColumnType::Long};
    id.autoNumber = true;
    // The id column is marked indexed because the primary key covers it.
    plan.columns.push_back({id, true});
    const int count = gen.number(1, 8);
    for (int i = 0; i < count; ++i)
        plan.columns.push_back({randomColumn(gen, i), false});
    plan.design.indexes.push_back({"PrimaryKey", {"id"}, {}, true, true});
    for (std::size_t i = 1; i < plan.columns.size(); ++i) {
        ColumnPlan &column = plan.columns[i];
        // Memo, OLE and Binary columns are never indexed.
        const bool indexable = column.design.type != ColumnType::Memo && column.design.type != ColumnType::Ole &&
                               column.design.type != ColumnType::Binary;
        if (indexable && gen.chance(40)) {
            column.indexed = true;
            // The direction is random, and the last two flags are false, unlike the primary key's.
            IndexSpec index{"ix_" + column.design.name, {column.design.name}, {gen.chance(50)}, false, false};
            // A Long column that follows joins this index as its second column. The loop still
            // reaches it afterwards, so it may also start an index of its own.
            if (i + 1 < plan.columns.size() && plan.columns[i + 1].design.type == ColumnType::Long) {
                index.columns.push_back(plan.columns[i + 1].design.name);
                plan.columns[i + 1].indexed = true;
            }
            plan.design.indexes.push_back(index);
        }
    }
    for (const ColumnPlan &column : plan.columns)
        plan.design.columns.push_back(column.design);
    for (int r = 0; r < rows; ++r) {
        std::vector<Value> row;
        // The AutoNumber hands out 1, 2, 3 and so on in insert order in this fresh table, so row r
        // expects r + 1.
        row.push_back(std::int64_t{r + 1});
        for (std::size_t i = 1; i < plan.columns.size(); ++i)
            row.push_back(randomValue(gen, plan.columns[i], withBigValues && r < 2));
        plan.rows.push_back(std::move(row));
    }
    return plan;
}

// Shortens a value for a failure message, so a 1 MiB text prints as its size and first 40 bytes.
std::string describe(const Value &value)
{
    if (const auto *text = std::get_if<std::string>(&value))
        return "text of " + std::to_string(text->size()) + " bytes: " + text->substr(0, 40);
    if (const auto *number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    if (const auto *number = std::get_if<double>(&value))
        return std::to_string(*number);
    if (const auto *decimal = std::get_if<Decimal>(&value))
        return decimal->text;
    if (const auto *date = std::get_if<DateTime>(&value))
        return date->text();
    if (const auto *binary = std::get_if<Binary>(&value))
        return "binary of " + std::to_string(binary->size()) + " bytes";
    return isNull(value) ? "null" : "value";
}

class WriteRoundTrip : public ::testing::TestWithParam<const char *> {};

TEST_P(WriteRoundTrip, RandomTablesReadBackIdenticallyAndPassEveryReader)
{
    const std::string extension = GetParam();
    TempFolder folder;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Adding the extension's length gives each format its own tables; for example, seed 1
        // gives 7923 for .mdb and 7925 for .accdb.
        ValueGenerator gen(seed * 7919u + extension.size());
        const auto path = folder.path() / ("random" + std::to_string(seed) + extension);
        std::vector<Plan> plans;
        for (int t = 0; t < 3; ++t)
            plans.push_back(randomTable(gen, "Table " + std::to_string(t), gen.number(0, 60), seed == 1 && t == 0));
        {
            auto writer = Writer::create(path);
            for (const Plan &plan : plans) {
                writer->createTable(plan.design);
                // The row is taken by copy, so the plan keeps the expected id while the writer
                // receives Null.
                for (std::vector<Value> row : plan.rows) {
                    row[0] = Value{}; // the AutoNumber fills it
                    writer->insert(plan.design.name, row);
                }
            }
            writer->commit();
        }

        const auto db = Database::open(path);
        ASSERT_EQ(db->tableNames().size(), plans.size());
        for (const Plan &plan : plans) {
            const auto rows = writetest::readRows(*db, plan.design.name);
            ASSERT_EQ(rows.size(), plan.rows.size()) << plan.design.name;
            // Every cell is compared, and the first mismatch stops the test and prints both values
            // through describe.
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (std::size_t c = 0; c < rows[r].size(); ++c)
                    ASSERT_TRUE(rows[r][c] == plan.rows[r][c])
                        << plan.design.name << " row " << r << " column " << plan.columns[c].design.name << ": wrote "
                        << describe(plan.rows[r][c]) << ", read " << describe(rows[r][c]);
        }
        std::vector<std::string> names;
        for (const Plan &plan : plans)
            names.push_back(plan.design.name);
        writetest::expectEveryReaderAgrees(path, names);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WriteRoundTrip, ::testing::Values(".mdb", ".accdb"),
                         [](const auto &info) { return std::string(info.param + 1); });

} // namespace
