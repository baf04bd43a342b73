// Which Access type holds the values a SQLite column was found to hold, and how the log names it.
#include "ddl/UTypeWidener.h"
#include "session/options/UConvertMiscOptions.h"

#include "../platform/dbc/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Stats = TTypeWidener::ColumnStats;

// Integers builds the stats of a column that held integers from Min to Max, counting two values
// (the two ends). maxTextLength is the longer decimal text of the two ends: Integers(-3000000000,
// 0) gives 11 for "-3000000000", and Integers(1, 20200102) gives 8, which is why NumberInADate
// expects varchar(8).
Stats Integers(qint64 Min, qint64 Max)
{
    Stats stats;
    stats.integers = 2;
    stats.minInteger = Min;
    stats.maxInteger = Max;
    stats.maxTextLength = std::max(QString::number(Min).size(), QString::number(Max).size());
    return stats;
}

// Texts describes one text value of Longest characters that does not read as a date; cases that
// want date-like text set textsNotDates back to 0 with With.
Stats Texts(qint64 Longest)
{
    Stats stats;
    stats.texts = 1;
    stats.maxTextLength = Longest;
    stats.textsNotDates = 1;
    return stats;
}

// With changes a copy of Base and returns it, so a case can be built in one expression.
// Captureless lambdas convert to the function pointer Change takes, so a lambda that captures
// something would not compile here.
Stats With(Stats Base, void (*Change)(Stats &))
{
    Change(Base);
    return Base;
}

// One parameterised case: the declared type, the stats found for it, whether the column is
// indexed, and the type Decide should pick.
struct DecideCase
{
    const char *name;
    const char *type;
    Stats stats;
    bool indexed;
    const char *widened; // empty: kept
};

// Without this, GoogleTest would print the whole struct as bytes in a failure message; the case
// name is enough to find it.
void PrintTo(const DecideCase &Case, std::ostream *Out)
{
    *Out << Case.name;
}

class TypeWidenerDecide : public ::testing::TestWithParam<DecideCase>
{
};

} // namespace

// A case passes when the chosen type matches and a reason is given exactly when the type changes,
// so a kept type must have an empty reason.
TEST_P(TypeWidenerDecide, WidensOnlyWhatWouldRefuseAValue)
{
    const DecideCase &c = GetParam();
    const TTypeWidener::Decision decision = TTypeWidener::Decide(QLatin1String(c.type), c.stats, c.indexed);
    EXPECT_EQ(decision.type, QLatin1String(c.widened));
    EXPECT_EQ(decision.reason.isEmpty(), QLatin1String(c.widened).isEmpty());
}

// The last argument names each instance after its case, so case names must be unique and valid
// test names. IndexedTextStaysIndexable shows the index rule: 300 characters would become
// longchar, but an indexed column stops at varchar(255). DoubleHoldsIntegersTo2e53 and
// IntegersPastDouble mark the edge at 2^53, past which a double cannot hold every integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeWidenerDecide,
    ::testing::Values(
        DecideCase{"TextThatFits", "varchar(10)", Texts(10), false, ""},
        DecideCase{"LongerText", "varchar(10)", Texts(28), false, "varchar(28)"},
        DecideCase{"TextPast255", "varchar(10)", Texts(256), false, "longchar"},
        DecideCase{"IndexedTextStaysIndexable", "varchar(10)", Texts(300), true, "varchar(255)"},
        DecideCase{"MemoHoldsAnyText", "longchar", Texts(100000), false, ""},
        DecideCase{"LongHoldsItsRange", "integer", Integers(-2147483648LL, 2147483647LL), false, ""},
        DecideCase{"PastLong", "integer", Integers(0, 3000000000LL), false, "decimal(19,0)"},
        DecideCase{"BelowLong", "integer", Integers(-3000000000LL, 0), false, "decimal(19,0)"},
        DecideCase{"PastSmallintWithinLong", "smallint", Integers(0, 40000), false, "integer"},
        DecideCase{"FractionsInAnInteger", "integer", With(Integers(1, 2), [](Stats &s) { s.reals = 1; }), false, "double"},
        DecideCase{"FractionsAndHugeIntegers", "integer",
                   With(Integers(1, 1LL << 60), [](Stats &s) { s.reals = 1; s.maxTextLength = 19; }), false, "varchar(24)"},
        DecideCase{"TextInAnInteger", "integer", With(Integers(1, 123456), [](Stats &s) { s.texts = 1; s.maxTextLength = 7; }),
                   false, "varchar(7)"},
        DecideCase{"BlobInAText", "longchar", With(Texts(5), [](Stats &s) { s.blobs = 1; }), false, "longbinary"},
        DecideCase{"BlobsInABlob", "longbinary", With(Texts(5), [](Stats &s) { s.blobs = 3; }), false, ""},
        DecideCase{"LongerBinary", "binary(4)", With(Stats{}, [](Stats &s) { s.blobs = 1; s.maxBlobLength = 9; }), false,
                   "longbinary"},
        DecideCase{"DatesAsText", "datetime", With(Texts(10), [](Stats &s) { s.textsNotDates = 0; }), false, ""},
        DecideCase{"NotADate", "datetime", Texts(10), false, "varchar(10)"},
        DecideCase{"NumberInADate", "date", Integers(1, 20200102), false, "varchar(8)"},
        DecideCase{"BooleanNumbers", "bit", Integers(-1, 1), false, ""},
        DecideCase{"BooleanWords", "bit", With(Texts(5), [](Stats &s) { s.textsNotDates = 0; }), false, ""},
        DecideCase{"OtherTextInABoolean", "bit", With(Texts(5), [](Stats &s) { s.nonBooleans = 1; }), false, "varchar(5)"},
        DecideCase{"OtherNumbersInABoolean", "bit", With(Integers(0, 2), [](Stats &s) { s.nonBooleans = 1; }), false,
                   "integer"},
        DecideCase{"DoubleHoldsIntegersTo2e53", "double", Integers(0, 1LL << 53), false, ""},
        DecideCase{"IntegersPastDouble", "double", Integers(0, (1LL << 53) + 1), false, "decimal(19,0)"},
        DecideCase{"DecimalThatFits", "decimal(10,2)", Integers(0, 5), false, ""},
        DecideCase{"DecimalTooNarrowForIntegers", "decimal(10,2)",
                   With(Integers(0, 5), [](Stats &s) { s.decimalMisfits = 1; }), false, "decimal(21,2)"},
        DecideCase{"DecimalTooNarrowForFractions", "decimal(10,2)",
                   With(Integers(0, 5), [](Stats &s) { s.decimalMisfits = 1; s.reals = 1; }), false, "double"},
        DecideCase{"NothingButNulls", "integer", Stats{}, false, ""}),
    [](const ::testing::TestParamInfo<DecideCase> &info) { return std::string(info.param.name); });

TEST(TypeWidener, NamesTypesAsTheLogShowsThem)
{
    // Pairs of a type as Decide writes it and the name the log shows. A bare varchar shows as
    // TEXT(255), and numeric shows as DOUBLE like double.
    const QList<QPair<const char *, const char *>> names{
        {"varchar(10)", "TEXT(10)"}, {"varchar", "TEXT(255)"}, {"longchar", "MEMO"},
        {"integer", "LONG"}, {"smallint", "INTEGER"}, {"byte", "BYTE"},
        {"double", "DOUBLE"}, {"numeric", "DOUBLE"}, {"real", "SINGLE"},
        {"decimal(19,0)", "DECIMAL(19,0)"}, {"bit", "YESNO"}, {"datetime", "DATETIME"},
        {"longbinary", "OLE OBJECT"}, {"currency", "CURRENCY"}};
    // The streamed type names the pair that failed, because the loop runs as one test.
    for (const auto &[type, shown] : names)
        EXPECT_EQ(TTypeWidener::DisplayName(QLatin1String(type)), QLatin1String(shown)) << type;
}

// The session key that turns widening off is kept by the session file; on, it is left out, so
// that sessions keep their layout.
TEST(TypeWidener, TheSessionOptionSurvivesSaving)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("job.ula"));
    // Saved with widening off, the reload must read false and differ from the defaults, which
    // proves the key was written.
    TConvertMiscOptions off;
    off.WidenCreatedTypes = false;
    off.SaveToFile(file, QStringLiteral("Load"));
    TConvertMiscOptions loaded;
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_FALSE(loaded.WidenCreatedTypes);
    const TConvertMiscOptions defaults;
    EXPECT_FALSE(loaded.IsSame(&defaults));

    // Default options have widening on. The reused loaded object still holds false from the first
    // load, so reading true afterwards shows that a missing key resets the option instead of
    // leaving it unchanged.
    TConvertMiscOptions on;
    on.SaveToFile(file, QStringLiteral("Load"));
    loaded.LoadFromFile(file, QStringLiteral("Load"));
    EXPECT_TRUE(loaded.WidenCreatedTypes);
    // The raw file text must not name the key when it is on, so saved sessions keep their old
    // layout.
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_FALSE(text.readAll().contains("WidenCreatedTypes"));
}
