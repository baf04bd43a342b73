// Numeric literals keep their exact decimal value until they meet a column's type: Currency
// exact to 4 places, Decimal to its precision, Double and Single the nearest value, whole
// numbers rounded half to even, in INSERT, UPDATE, WHERE and parameters alike.
#include "SqlTestDatabase.h"

#include <accessdb/Error.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

using namespace accessdb;

// Table n holds one column per numeric type, so each Case names the column whose type converts its
// literal, while id is set by the test to keep every stored form of a case in its own row.
const char *const createNumbers =
    "create table n (id long primary key, b byte, i short, l long, s single, d double, c currency, "
    "m decimal(28,4), z decimal(28,0))";

// Returns the single cell of a one-row, one-column result as text; any other shape yields a marker
// such as "<0 rows>", so a failed EXPECT_EQ shows the row count instead of reading an empty
// result.
std::string valueOf(const Database &database, const std::string &sql)
{
    // The target is {database, writer}; a read passes only the database.
    Statement statement({&database, nullptr}, sql);
    auto rows = statement.query();
    const sqltest::TextRows found = sqltest::textRows(*rows);
    return found.size() == 1 && found[0].size() == 1 ? found[0][0] : "<" + std::to_string(found.size()) + " rows>";
}

struct Case {
    const char *column;
    const char *literal;
    // Built from int64, float, double or Decimal to match the column, so the comparison covers how
    // the value was converted as well as its digits.
    Value expected;
    bool comparable; ///< a WHERE with the same literal finds the stored value
};

// Boundary values of each type plus rounding cases; comparable is false where the stored value
// differs from the literal: 2.5 and 3.5 in a Long become 2 and 4, Currency keeps four places so
// 1.23456 becomes 1.2346, and a Single holds only the float nearest 0.1; in z, 9223372036854775808
// is one past the int64 maximum, so it must stay a Decimal.
std::vector<Case> limits()
{
    return {
        {"b", "0", std::int64_t{0}, true},
        {"b", "255", std::int64_t{255}, true},
        {"i", "-32768", std::int64_t{-32768}, true},
        {"i", "32767", std::int64_t{32767}, true},
        {"l", "-2147483648", std::int64_t{-2147483648LL}, true},
        {"l", "2147483647", std::int64_t{2147483647}, true},
        {"l", "2.5", std::int64_t{2}, false}, // half to even, as Access converts
        {"l", "3.5", std::int64_t{4}, false},
        {"s", "3.402823466e38", std::numeric_limits<float>::max(), false},
        {"s", "-1.401298464e-45", -std::numeric_limits<float>::denorm_min(), false},
        {"s", "0.1", 0.1f, false},
        {"d", "1.7976931348623157e308", std::numeric_limits<double>::max(), true},
        {"d", "-4.9406564584124654e-324", -std::numeric_limits<double>::denorm_min(), true},
        {"d", "2.2250738585072014e-308", std::numeric_limits<double>::min(), true},
        {"d", "12345678901234.5678", 12345678901234.5678, true},
        {"d", "0.1", 0.1, true},
        {"c", "922337203685477.5807", Decimal{"922337203685477.5807"}, true},
        {"c", "-922337203685477.5808", Decimal{"-922337203685477.5808"}, true},
        {"c", "92233720368547.5807", Decimal{"92233720368547.5807"}, true},
        {"c", "0.0001", Decimal{"0.0001"}, true},
        {"c", "1.23456", Decimal{"1.2346"}, false},
        {"m", "999999999999999999999999.9999", Decimal{"999999999999999999999999.9999"}, true},
        {"m", "-999999999999999999999999.9999", Decimal{"-999999999999999999999999.9999"}, true},
        {"m", "12345678901234.5678", Decimal{"12345678901234.5678"}, true},
        {"m", "1.5e-3", Decimal{"0.0015"}, true},
        {"z", "9999999999999999999999999999", Decimal{"9999999999999999999999999999"}, true},
        {"z", "-9999999999999999999999999999", Decimal{"-9999999999999999999999999999"}, true},
        {"z", "9223372036854775808", Decimal{"9223372036854775808"}, true},
    };
}

// Each case is stored four ways: an INSERT of the literal, an UPDATE to it, and an INSERT of a
// parameter bound once as text and once as a value.
TEST(SqlExactNumberTest, LiteralsAtEveryTypesLimitsAreStoredExactly)
{
    TempFolder folder;
    const auto path = folder.path() / "numbers.accdb";
    // The write loop and the read loop walk the same cases with the same ++id sequence, four ids
    // per case (ids 1 to 4 for the first case, 5 to 8 for the second), and the read side depends
    // on that order.
    const auto cases = limits();
    {
        // The writer lives in an inner scope so it is destroyed after commit, before the file is
        // opened for reading.
        auto writer = Writer::create(path);
        Statement({nullptr, writer.get()}, createNumbers).execute();
        int id = 0;
        for (const Case &c : cases) {
            const std::string column = c.column;
            const std::string literal = c.literal;
            SCOPED_TRACE(column + " = " + literal);
            // Way 0: the literal written straight into an INSERT.
            Statement({nullptr, writer.get()}, "insert into n (id, " + column + ") values (" + std::to_string(++id) + ", "
                                                   + literal + ")").execute();
            // Way 1: a row with only its id, then an UPDATE that must touch exactly that one row.
            Statement({nullptr, writer.get()}, "insert into n (id) values (" + std::to_string(++id) + ")").execute();
            EXPECT_EQ(Statement({nullptr, writer.get()}, "update n set " + column + " = " + literal + " where id = "
                                                             + std::to_string(id)).execute(), 1);
            // Way 2: the literal bound as text, so it goes through the same conversion as a
            // literal in SQL.
            Statement byText({nullptr, writer.get()}, "insert into n (id, " + column + ") values (:id, :v)");
            byText.bind("id", std::int64_t{++id});
            byText.bindText("v", literal);
            byText.execute();
            Statement byValue({nullptr, writer.get()}, "insert into n (id, " + column + ") values (:id, :v)");
            byValue.bind("id", std::int64_t{++id});
            // Way 3: literals with an exponent are bound as the double strtod yields, the rest as
            // a Decimal built from the text; so "1.5e-3" reaches the decimal column m as a double
            // and must still be stored as 0.0015.
            const bool exponent = literal.find_first_of("eE") != std::string::npos;
            byValue.bind("v", exponent ? Value(std::strtod(c.literal, nullptr)) : Value(Decimal{literal}));
            byValue.execute();
        }
        writer->commit();
    }
    // Reading from a freshly opened file checks the values as they were written to it, not as the
    // writer holds them.
    const auto database = Database::open(path);
    int id = 0;
    for (const Case &c : cases) {
        const std::string column = c.column;
        const std::string literal = c.literal;
        SCOPED_TRACE(column + " = " + literal);
        // The four ways in the order they were written.
        for (int way = 0; way < 4; ++way) {
            Statement read({database.get(), nullptr}, "select " + column + " from n where id = " + std::to_string(++id));
            auto rows = read.query();
            ASSERT_TRUE(rows->next());
            EXPECT_EQ(rows->values()[0], c.expected) << "way " << way << ": " << sqltest::show(rows->values()[0]);
        }
        // Values changed on the way in cannot be found again by their literal.
        if (!c.comparable)
            continue;
        // Rows of other cases leave this column Null, which never equals the literal, so exactly
        // this case's four rows match.
        EXPECT_EQ(valueOf(*database, "select count(*) from n where " + column + " = " + literal), "4");
        // The same comparison with the literal bound as a text parameter.
        Statement byParameter({database.get(), nullptr}, "select count(*) from n where " + column + " = :v");
        byParameter.bindText("v", literal);
        auto rows = byParameter.query();
        EXPECT_EQ(sqltest::textRows(*rows), sqltest::TextRows{{"4"}});
    }
}

// Exact values stay exact through arithmetic and comparison: a Currency or Decimal value one
// unit in the last place away is a different value, though a double could not tell them apart.
TEST(SqlExactNumberTest, ExactValuesCompareAndComputeDigitForDigit)
{
    // Row 1 holds the Currency maximum and row 2 the Currency minimum.
    sqltest::ScriptDatabase db(std::string(createNumbers) + R"(;
insert into n (id, c, m) values (1, 922337203685477.5807, 12345678901234.5678);
insert into n (id, c, m) values (2, -922337203685477.5808, -0.0001);
)");
    // Near 9.2e14 adjacent doubles are 0.125 apart, so .5806 and .5807 would become the same
    // double; exact storage keeps them apart.
    EXPECT_EQ(db.value("select count(*) from n where c = 922337203685477.5806"), "0");
    EXPECT_EQ(db.value("select id from n where c = 922337203685477.5807"), "1");
    EXPECT_EQ(db.value("select id from n where m > 12345678901234.5677 and m < 12345678901234.5679"), "1");
    EXPECT_EQ(db.value("select c - 0.0001 from n where id = 1"), "922337203685477.5806");
    // 123456789012345678 is above 2^53, past the whole numbers a double holds exactly.
    EXPECT_EQ(db.value("select m * 10000 from n where id = 1"), "123456789012345678");
    // The Currency maximum plus the minimum: .5807 - .5808 = -0.0001.
    EXPECT_EQ(db.value("select sum(c) from n"), "-0.0001");
    // With doubles this would be 0.30000000000000004.
    EXPECT_EQ(db.value("select 0.1 + 0.2"), "0.3");
    // A trailing zero is dropped in the text form.
    EXPECT_EQ(db.value("select -(-1.50)"), "1.5");
    EXPECT_EQ(db.value("select 1.5 / 2"), "0.75");
    // The product is the int64 maximum, written without a fraction.
    EXPECT_EQ(db.value("select 92233720368547758.07 * 100"), "9223372036854775807");
}

// Each statement lies one step past its column's range: Currency one unit beyond either end, 10^28
// one more than 28 digits allow, 256 for a byte, -32769 below a short.
TEST(SqlExactNumberTest, ValuesOutOfAColumnsRangeAreRefused)
{
    TempFolder folder;
    auto writer = Writer::create(folder.path() / "range.accdb");
    Statement({nullptr, writer.get()}, createNumbers).execute();
    for (const char *sql : {"insert into n (id, c) values (1, 922337203685477.5808)",
                            "insert into n (id, c) values (1, -922337203685477.5809)",
                            "insert into n (id, z) values (1, 10000000000000000000000000000)",
                            "insert into n (id, b) values (1, 256)", "insert into n (id, i) values (1, -32769)"}) {
        EXPECT_THROW(Statement({nullptr, writer.get()}, sql).execute(), Error) << sql;
    }
}

} // namespace
