// The field type codes SQLite columns get, read through real result sets.
#include "SqliteTestDb.h"

#include "platform/dbc/Query.h"

#include <ctime>

using namespace dbc;

namespace {

// One declared column type and the field type and size expected for it.
struct TypeCase
{
    const char *declared;
    FieldType plain;   // without "UseUnicode"
    FieldType unicode; // with "UseUnicode"
    // The declared length in parentheses, 0 when none is given.
    int size;
};

// Each entry becomes a column c0, c1, ... in one table, so its index is also the field index in
// "select * from t".
const TypeCase TypeCases[] = {
    {"INTEGER", ftInteger, ftInteger, 0},
    {"int", ftInteger, ftInteger, 0},
    {"MEDIUMINT", ftInteger, ftInteger, 0},
    {"BIGINT", ftLargeint, ftLargeint, 0},
    {"unsigned big int", ftLargeint, ftLargeint, 0},
    {"SMALLINT", ftSmallint, ftSmallint, 0},
    {"TINYINT", ftSmallint, ftSmallint, 0},
    {"BOOLEAN", ftBoolean, ftBoolean, 0},
    {"bit", ftBoolean, ftBoolean, 0},
    {"REAL", ftFloat, ftFloat, 0},
    {"DOUBLE PRECISION", ftFloat, ftFloat, 0},
    {"float", ftFloat, ftFloat, 0},
    {"NUMERIC(10,2)", ftFloat, ftFloat, 0},
    {"decimal", ftFloat, ftFloat, 0},
    {"MONEY", ftCurrency, ftCurrency, 0},
    {"VARCHAR(40)", ftString, ftWideString, 40},
    {"nvarchar( 300 )", ftString, ftWideString, 300},
    {"varchar", ftString, ftWideString, 0},
    {"VARYING CHARACTER(12)", ftString, ftWideString, 12},
    {"CHAR(3)", ftFixedChar, ftFixedWideChar, 3},
    {"nchar(2)", ftFixedChar, ftFixedWideChar, 2},
    {"TEXT", ftMemo, ftWideMemo, 0},
    {"clob", ftMemo, ftWideMemo, 0},
    {"LONGTEXT", ftMemo, ftWideMemo, 0},
    {"memo", ftMemo, ftWideMemo, 0},
    {"BLOB", ftBlob, ftBlob, 0},
    {"image", ftBlob, ftBlob, 0},
    {"BINARY(16)", ftBytes, ftBytes, 16},
    {"VARBINARY(8)", ftVarBytes, ftVarBytes, 8},
    {"DATE", ftString, ftWideString, 0},
    {"DATETIME", ftString, ftWideString, 0},
    {"GUID", ftString, ftWideString, 0},
    {"JSON", ftString, ftWideString, 0},
};

// Reconnection is needed because these connection options take effect only on connect.
class SqliteTypeMapTest : public SqliteTestDb
{
protected:
    void createTable()
    {
        QStringList columns;
        // For example, the fourth entry becomes "c3 BIGINT".
        for (size_t i = 0; i < std::size(TypeCases); ++i)
            columns.append(QStringLiteral("c%1 %2").arg(i).arg(QString::fromUtf8(TypeCases[i].declared)));
        exec(QStringLiteral("create table t (%1)").arg(columns.join(u',')));
    }

    // Reconnects with the given options and opens the table.
    void reopen(Query &q, bool unicode, bool nativeDate)
    {
        connection.disconnect();
        connection.specificOptions().setValue(QStringLiteral("UseUnicode"), unicode ? "True" : "False");
        connection.specificOptions().setValue(QStringLiteral("NativeDate"), nativeDate ? "True" : "False");
        connection.connect();
        q.setSql(QStringLiteral("select * from t"));
        q.open();
    }
};

} // namespace

// Both passes read the same table; only UseUnicode changes, turning string and memo codes into
// their wide forms while sizes stay the same.
TEST_F(SqliteTypeMapTest, DeclaredTypesGiveTheirCodes)
{
    createTable();
    for (const bool unicode : {false, true}) {
        Query q(&connection);
        reopen(q, unicode, false);
        // A field count different from the table would misalign every later comparison, so the
        // test stops here.
        ASSERT_EQ(q.fieldCount(), static_cast<int>(std::size(TypeCases)));
        for (size_t i = 0; i < std::size(TypeCases); ++i) {
            const TypeCase &c = TypeCases[i];
            const Field &f = q.field(static_cast<int>(i));
            EXPECT_EQ(fieldTypeName(f.dataType()), fieldTypeName(unicode ? c.unicode : c.plain))
                << c.declared << (unicode ? " (unicode)" : "");
            EXPECT_EQ(f.size(), c.size) << c.declared;
        }
    }
}

// The last column is declared DATE but holds 'soon' and '', to show what happens to text that is
// no date.
TEST_F(SqliteTypeMapTest, NativeDatesGiveDateCodesAndValues)
{
    exec("create table t (d DATE, tm TIME, dt DATETIME, ts TIMESTAMP, bad DATE)");
    exec("insert into t values ('2024-02-29', '13:45:10', '2024-02-29 13:45:10', '2024-02-29T13:45:10.125', 'soon')");
    // 02:30 on this day does not exist in Central European local time.
    exec("insert into t values ('2024-03-31', '02:30:00', '2024-03-31 02:30:00', '2024-03-31 02:30:00.5', '')");
    // Stored dates have no time zone: a local clock's daylight-saving gap must not move them.
    const QByteArray oldTz = qgetenv("TZ");
    // tzset makes the C library reread TZ; the zone's spring gap covers the 02:30 values in the
    // second row.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    Query q(&connection);
    reopen(q, false, true);
    // Dates and times come back unchanged; the timestamp's ".5" reads as ".500", and the bad DATE
    // column keeps its date code while its values stay text.
    const std::pair<FieldType, QStringList> expected[] = {
        {ftDate, {"2024-02-29", "2024-03-31"}},
        {ftTime, {"13:45:10", "02:30:00"}},
        {ftDateTime, {"2024-02-29 13:45:10", "2024-03-31 02:30:00"}},
        {ftTimeStamp, {"2024-02-29 13:45:10.125", "2024-03-31 02:30:00.500"}},
        {ftDate, {"soon", ""}},
    };
    // One list per column, filled row by row.
    QStringList read[std::size(expected)];
    for (; !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            read[i].append(q.field(i).asString());
    }
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(fieldTypeName(q.field(static_cast<int>(i)).dataType()), fieldTypeName(expected[i].first));
        EXPECT_EQ(read[i], expected[i].second) << "column " << i;
    }
    // The loop above left the query at eof; reopening returns to the first row.
    q.open();
    // The stored datetime reads as UTC, so no local clock's gap can move it.
    EXPECT_EQ(q.field(2).asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10), Qt::UTC));
    EXPECT_EQ(q.field(0).value().typeId(), QMetaType::QDate);
    EXPECT_EQ(q.field(4).value().typeId(), QMetaType::QString) << "text that is no date stays text";
    EXPECT_FALSE(q.field(4).asDateTime().isValid());
    // A null value means TZ was unset, which differs from set to empty, so it is unset again.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

// With no declared type, the code comes from the first row's value: integer gives ftLargeint, real
// ftFloat, text ftString, blob ftBlob, and NULL falls back to ftString.
TEST_F(SqliteTypeMapTest, ExpressionsTakeTheCodeOfTheirFirstValue)
{
    Query q(&connection);
    q.setSql(QStringLiteral("select 1, 2.5, 'x', x'00', null"));
    q.open();
    EXPECT_EQ(q.field(0).dataType(), ftLargeint);
    EXPECT_EQ(q.field(1).dataType(), ftFloat);
    EXPECT_EQ(q.field(2).dataType(), ftString);
    EXPECT_EQ(q.field(3).dataType(), ftBlob);
    EXPECT_EQ(q.field(4).dataType(), ftString);
}

// A query's column taken straight from a table column keeps that column's declared kind, also
// when its dates are read as text, through joins and aliases; expressions declare nothing.
TEST_F(SqliteTypeMapTest, QueryColumnsKeepTheDeclaredTypeOfTheirTableColumn)
{
    exec("create table o (id INTEGER, cust TEXT, placed DATETIME, due DATE)");
    exec("create table c (id TEXT, name VARCHAR(40))");
    exec("insert into o values (1, 'A', '1996-07-04 00:00:00', '1996-08-01')");
    exec("insert into c values ('A', 'Alfreds')");
    const char *sql = "select o.id, o.placed as orderDate, c.name, o.due, date(o.placed), o.placed || '', 2 * o.id "
                      "from o join c on c.id = o.cust";
    struct Expected
    {
        FieldType textDates; // the column's code without "NativeDate"
        FieldType declared;
    };
    const Expected expected[] = {
        {ftInteger, ftInteger}, {ftString, ftDateTime}, {ftString, ftString}, {ftString, ftDate},
        {ftString, ftUnknown},  {ftString, ftUnknown},  {ftLargeint, ftUnknown},
    };
    // Both passes must agree on the declared types; only the data type of date columns changes.
    for (const bool nativeDate : {false, true}) {
        connection.disconnect();
        connection.specificOptions().setValue(QStringLiteral("NativeDate"), nativeDate ? "True" : "False");
        connection.connect();
        Query q(&connection);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        ASSERT_EQ(q.fieldCount(), static_cast<int>(std::size(expected)));
        for (int i = 0; i < q.fieldCount(); ++i) {
            const Expected &e = expected[i];
            // Only columns declared as dates take their declared code when NativeDate is on; the
            // others keep their text-date code.
            const bool declaredDate = isDateFieldType(e.declared);
            EXPECT_EQ(fieldTypeName(q.field(i).declaredType()), fieldTypeName(e.declared)) << i;
            EXPECT_EQ(fieldTypeName(q.field(i).dataType()), fieldTypeName(nativeDate && declaredDate ? e.declared : e.textDates))
                << i << (nativeDate ? " native dates" : "");
        }
        // The datetime column reads as the same text in both modes.
        EXPECT_EQ(q.field(1).asString(), QStringLiteral("1996-07-04 00:00:00"));
    }
}
