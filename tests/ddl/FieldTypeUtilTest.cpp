/*
 * Checks the field type class predicates against their complete member sets over every type code,
 * and checks how FieldToText renders dates, times, timestamps with offsets, nulls and plain
 * values. MakeField builds a one-column field holding a value so FieldToText sees it as a query
 * field would.
 */
#include "ddl/UFieldTypeUtil.h"

#include "platform/dbc/Field.h"


#include <gtest/gtest.h>

#include <set>

using namespace dbc;

namespace {

// Every code is checked, so a code that joins or leaves a class by mistake is caught.
TEST(FieldTypeUtil, ClassesCoverExactlyTheirCodes)
{
    // One predicate with the codes it must accept; every code outside the set must be rejected.
    struct Class
    {
        const char *name;
        bool (*test)(FieldType);
        std::set<FieldType> members;
    };
    const std::set<FieldType> binary{ftVarBytes, ftBlob, ftGraphic, ftOraBlob};
    const std::set<FieldType> text{ftMemo, ftFmtMemo, ftOraClob, ftWideMemo};
    // IsLob must accept exactly the binary and the text large-object codes together.
    std::set<FieldType> lob = binary;
    lob.insert(text.begin(), text.end());
    const Class classes[] = {
        {"IsBinaryLob", IsBinaryLob, binary},
        {"IsTextLob", IsTextLob, text},
        {"IsLob", IsLob, lob},
        {"IsDateTimeType", IsDateTimeType,
         {ftDate, ftTime, ftDateTime, ftTimeStamp, ftTimeStampOffset}},
        {"IsNumberType", IsNumberType,
         {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint,
          ftShortint}},
    };
    for (const Class &c : classes) {
        // Walks every code from 0 to FieldTypeCount - 1, so a newly added code is tested against
        // each class too.
        for (int code = 0; code < FieldTypeCount; ++code) {
            const auto type = static_cast<FieldType>(code);
            EXPECT_EQ(c.test(type), c.members.count(type) == 1)
                << c.name << " of " << fieldTypeName(type).toStdString();
        }
    }
}

// A field named "f" of the given type; for date values the output format follows this field type,
// not the value's own type, as ftDate with a full date-time shows.
dbc::Field MakeField(FieldType type, const QVariant &value)
{
    dbc::Field field(dbc::ColumnDef{QStringLiteral("f"), type});
    field.setValue(value);
    return field;
}

TEST(FieldTypeUtil, FieldToTextRendersDatesByType)
{
    // Five milliseconds: only ftTimeStamp shows them as .005, while ftTime and ftDateTime drop
    // them.
    const QDateTime moment(QDate(2019, 3, 7), QTime(10, 20, 30, 5));
    const QDateTime east(QDate(2019, 3, 7), QTime(10, 20, 30, 250), Qt::OffsetFromUTC,
                         2 * 3600);
    // A negative half-hour offset with no milliseconds gives "-05:30" and ".000"; the positive
    // offset is written without a sign.
    const QDateTime west(QDate(2019, 3, 7), QTime(10, 20, 30), Qt::OffsetFromUTC,
                         -(5 * 3600 + 30 * 60));
    struct Case
    {
        FieldType type;
        QVariant value;
        const char *text;
    };
    const Case cases[] = {
        {ftDate, moment, "2019-03-07"},
        {ftDate, QDate(2019, 3, 7), "2019-03-07"},
        {ftTime, moment, "10:20:30"},
        {ftTime, QTime(7, 5, 9), "07:05:09"},
        {ftDateTime, moment, "2019-03-07 10:20:30"},
        {ftDateTime, QDate(2019, 3, 7), "2019-03-07 00:00:00"},
        {ftTimeStamp, moment, "2019-03-07 10:20:30.005"},
        {ftTimeStampOffset, east, "2019-03-07 10:20:30.250 02:00"},
        {ftTimeStampOffset, west, "2019-03-07 10:20:30.000 -05:30"},
        // A date column that holds text (as SQLite keeps dates) keeps its text.
        {ftDateTime, QStringLiteral("07/03/2019"), "07/03/2019"},
        {ftDate, QVariant(), ""},
        {ftInteger, 42, "42"},
        {ftString, QStringLiteral("O'Brien"), "O'Brien"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FieldToText(MakeField(c.type, c.value)).toStdString(), c.text)
            << fieldTypeName(c.type).toStdString() << " " << c.text;
}

} // namespace
