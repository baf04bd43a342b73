/*
 * Pins the numeric code and the "ft" name of each FieldType value so stored or exchanged codes
 * stay stable. Checks that fieldTypeName and fieldTypeFromName round-trip for every code
 * regardless of letter case. Unknown names and out-of-range codes must give no result.
 */
#include "platform/dbc/FieldType.h"

#include <gtest/gtest.h>

using namespace dbc;

TEST(FieldType, CodesKeepTheirNumbersAndNames)
{
    const struct {
        FieldType type;
        int code;
        const char *name;
    } cases[] = {
        {ftUnknown, 0, "ftUnknown"},     {ftString, 1, "ftString"},       {ftVarBytes, 13, "ftVarBytes"},
        {ftDateTime, 11, "ftDateTime"},  {ftWideString, 24, "ftWideString"}, {ftLargeint, 25, "ftLargeint"},
        {ftTimeStamp, 36, "ftTimeStamp"}, {ftWideMemo, 39, "ftWideMemo"}, {ftShortint, 43, "ftShortint"},
        {ftTimeStampOffset, 49, "ftTimeStampOffset"}, {ftSingle, 51, "ftSingle"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.code) << c.name;
        EXPECT_EQ(fieldTypeName(c.type), QLatin1String(c.name));
    }
    // FieldTypeCount is one past the highest code, ftSingle at 51, so codes run from 0 to 51.
    EXPECT_EQ(FieldTypeCount, 52);
}

TEST(FieldType, NamesReadBackToTheirCodes)
{
    for (int code = 0; code < FieldTypeCount; ++code) {
        const auto type = static_cast<FieldType>(code);
        const QString name = fieldTypeName(type);
        ASSERT_TRUE(name.startsWith(QLatin1String("ft"))) << code;
        EXPECT_EQ(fieldTypeFromName(name), type) << name.toStdString();
        // Upper-casing the name must still map to the same code, so the lookup ignores case.
        EXPECT_EQ(fieldTypeFromName(name.toUpper()), type) << "case must not matter";
    }
    EXPECT_FALSE(fieldTypeFromName(QStringLiteral("ftNothing")).has_value());
    EXPECT_FALSE(fieldTypeFromName(QString()).has_value());
    // The first code past the range has no name and yields an empty string instead of a wrong
    // name.
    EXPECT_TRUE(fieldTypeName(static_cast<FieldType>(FieldTypeCount)).isEmpty());
}
