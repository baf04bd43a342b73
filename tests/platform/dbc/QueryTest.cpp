/*
 * Tests Query against SQLite: binding named parameters of each kind and reading the stored values
 * back, bytes and text that does not fit the declared column type, a prepared statement run many
 * times, fetching in blocks, values staying intact while later rows are read, record counting,
 * affected rows, database errors, and finding fields by name. Tests create their own tables
 * through exec, write through one Query with named parameters, and read back through a second
 * Query or the fixture's column helper. The expected values fix the type in which each stored
 * value comes back.
 */
#include "SqliteTestDb.h"

#include "platform/dbc/Query.h"
#include "util/Exception.h"

#include <QBuffer>

#include <functional>

using namespace dbc;

namespace {

// The 256 byte values in order, including NUL and bytes above 0x7F, which any text decoding step
// would alter or cut short.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

} // namespace

// All setup and helpers come from SqliteTestDb.
class QueryTest : public SqliteTestDb
{
};

// Rows are inserted in case order with id as the index, so reading them back by id pairs each
// stored value with its case. v has no declared type, so SQLite keeps each value in the type it
// was bound as.
TEST_F(QueryTest, ParametersOfEveryKindReadBackUnchanged)
{
    exec("create table t (id integer, v)");
    const QString unicode = QString::fromUtf8("Grüße 𝄞 日本 \u00a0end");
    const QString memoText = QString::fromUtf8("Zeile 1\r\nZeile 2 — ü");
    // The raw UTF-16 code units of memoText in host byte order. size() counts code units, so two
    // bytes each.
    const QByteArray utf16(reinterpret_cast<const char *>(memoText.utf16()), memoText.size() * 2);
    const struct {
        const char *label;
        std::function<void(Param &)> set;
        // stored is the expected read-back value. Booleans come back as integers 1 and 0, setNull
        // or clear make NULL whatever was set before, and empty bytes read as a non-null empty
        // array.
        QVariant stored;
    } cases[] = {
        {"string", [](Param &p) { p.setAsString("plain"); }, QString("plain")},
        {"wide string", [&](Param &p) { p.setAsWideString(unicode); }, unicode},
        {"empty string", [](Param &p) { p.setAsString(""); }, QString("")},
        {"integer", [](Param &p) { p.setAsInteger(-42); }, qint64(-42)},
        {"64-bit integer", [](Param &p) { p.setAsInteger(Q_INT64_C(9007199254740993)); }, Q_INT64_C(9007199254740993)},
        {"double", [](Param &p) { p.setAsFloat(0.1); }, 0.1},
        {"true", [](Param &p) { p.setAsBoolean(true); }, qint64(1)},
        {"false", [](Param &p) { p.setAsBoolean(false); }, qint64(0)},
        {"null of a type", [](Param &p) { p.setAsString("x"); p.setNull(ftInteger); }, QVariant()},
        {"cleared", [](Param &p) { p.setAsInteger(5); p.clear(); }, QVariant()},
        {"bytes", [](Param &p) { p.setAsBytes(everyByte()); }, everyByte()},
        {"empty bytes", [](Param &p) { p.setAsBytes(QByteArray()); }, QByteArray("")},
        {"wide memo stream", [&](Param &p) {
             // The wide memo is loaded from UTF-16 bytes and must read back as the same text.
             QBuffer b; b.setData(utf16); b.open(QIODevice::ReadOnly); p.loadFromStream(b, ftWideMemo); },
         memoText},
        {"memo stream", [&](Param &p) {
             // The plain memo is loaded as local 8-bit bytes, so the round trip depends on the
             // local encoding holding every character.
             QBuffer b; b.setData(memoText.toLocal8Bit()); b.open(QIODevice::ReadOnly); p.loadFromStream(b, ftMemo); },
         memoText},
        {"blob stream", [](Param &p) {
             QBuffer b; b.setData(everyByte()); b.open(QIODevice::ReadOnly); p.loadFromStream(b, ftBlob); },
         everyByte()},
    };
    Query insert(&connection);
    insert.setSql("insert into t (id, v) values (:id, :v)");
    for (size_t i = 0; i < std::size(cases); ++i) {
        // "ID" finds the :id parameter, because parameter names match regardless of case.
        insert.paramByName("ID").setAsInteger(static_cast<qint64>(i));
        cases[i].set(insert.paramByName("v"));
        // Each case is executed on its own, so the same Param object carries a new value each
        // time.
        insert.execute();
        EXPECT_EQ(insert.rowsAffected(), 1);
    }
    Query read(&connection);
    // typeof(v) is read only to say in a failure message how the value was stored.
    read.setSql("select v, typeof(v) from t order by id");
    read.open();
    for (const auto &c : cases) {
        ASSERT_FALSE(read.eof()) << c.label;
        const QVariant &got = read.field(0).value();
        // Nullness is compared first and values only for non-null cases, so an expected QVariant()
        // is never compared with a value.
        EXPECT_EQ(got.isNull(), c.stored.isNull()) << c.label;
        if (!c.stored.isNull()) {
            EXPECT_EQ(got, c.stored) << c.label << " stored as " << read.field(1).asString().toStdString();
        }
        read.next();
    }
    EXPECT_TRUE(read.eof());
}

// Bytes bound to a BLOB column and to a TEXT column must both come back intact, as bytes and as
// text.
TEST_F(QueryTest, BlobsSurviveByteForByteAsLatin1Text)
{
    exec("create table t (b BLOB, tx TEXT)");
    Query insert(&connection);
    insert.setSql("insert into t values (:b, :t)");
    insert.paramByName("b").setAsBytes(everyByte());
    insert.paramByName("t").setAsBytes(everyByte()); // a blob in a text column
    insert.execute();

    Query read(&connection);
    read.setSql("select b, tx from t");
    read.open();
    for (int i = 0; i < 2; ++i) {
        // As text, each byte becomes one Latin-1 character, so the length is 256 and toLatin1
        // restores the bytes.
        const QString text = read.field(i).asString();
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(text.toLatin1(), everyByte()) << "field " << i;
        EXPECT_EQ(read.field(i).asBytes(), everyByte());
    }
}

// SQLite keeps values whose type differs from the declared column type, and they must read back as
// stored rather than converted.
TEST_F(QueryTest, ValuesThatDoNotMatchTheDeclaredTypeAreReadAsStored)
{
    exec("create table t (n INTEGER, r REAL, b BLOB, d DATE)");
    exec("insert into t values ('twelve', 'n/a', 'text in blob', 20240101)");
    // The largest 64-bit integer, a real of 1e300 that reads as "1e+300", a real in the BLOB
    // column and text in the DATE column.
    exec("insert into t values (9223372036854775807, 1e300, 1.5, 'x')");
    const QStringList expected[] = {{"twelve", "n/a", "text in blob", "20240101"},
                                    {"9223372036854775807", "1e+300", "1.5", "x"}};
    Query q(&connection);
    q.setSql("select * from t");
    q.open();
    for (const QStringList &row : expected) {
        ASSERT_FALSE(q.eof());
        for (int i = 0; i < row.size(); ++i)
            EXPECT_EQ(q.field(i).asString(), row[i]) << "column " << i;
        q.next();
    }
    // A binary column gives bytes even for a stored text (its UTF-8 bytes).
    q.setSql("select b from t where n = 'twelve'");
    q.open();
    // Although 'text in blob' is stored as text, the declared BLOB column makes it a QByteArray.
    EXPECT_EQ(q.field(0).value().typeId(), QMetaType::QByteArray);
}

TEST_F(QueryTest, PreparedStatementRunsManyTimesWithNewValues)
{
    exec("create table t (a INTEGER, s TEXT)");
    Query insert(&connection);
    insert.setSql("insert into t values (:a, :s)");
    // The statement is prepared once and reused for all 500 executions. The transaction keeps the
    // 500 inserts from each committing on its own.
    insert.prepare();
    ASSERT_TRUE(insert.prepared());
    connection.startTransaction();
    for (int i = 0; i < 500; ++i) {
        insert.paramByName("a").setAsInteger(i);
        // Among 0 to 499, the multiples of 7 (0, 7, ..., 497) number 72, which is the NULL count
        // checked below.
        if (i % 7 == 0)
            insert.paramByName("s").setNull(ftString);
        else
            insert.paramByName("s").setAsString(QString::number(i * 2));
        insert.execute();
    }
    connection.commit();
    insert.unprepare();
    EXPECT_FALSE(insert.prepared());
    EXPECT_EQ(column("select count(*) from t"), QStringList{"500"});
    EXPECT_EQ(column("select count(*) from t where s is null"), QStringList{"72"});
    // The sum of 0 to 499 is 499 × 500 / 2 = 124750, so every row arrived exactly once.
    EXPECT_EQ(column("select sum(a) from t"), QStringList{"124750"});

    Query select(&connection);
    select.setSql("select s from t where a = :a");
    select.prepare();
    // Reopening the prepared select with a new value each time: 3 gives "6", 499 gives "998", and
    // 14, a multiple of 7, gives NULL, read as an empty QString.
    for (int a : {3, 14, 499}) {
        select.paramByName("a").setAsInteger(a);
        select.open();
        ASSERT_FALSE(select.eof());
        EXPECT_EQ(select.field(0).asString(), a % 7 == 0 ? QString() : QString::number(a * 2));
    }
}

// For fetch sizes below, equal to and above the 123 rows, with and without FetchAll, the rows read
// must be the same.
TEST_F(QueryTest, FetchSizesDoNotChangeTheRowsRead)
{
    exec("create table t (a INTEGER)");
    exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 123) insert into t select i from n");
    for (const int fetchRows : {1, 2, 50, 123, 1000}) {
        for (const bool fetchAll : {false, true}) {
            Query q(&connection);
            q.setFetchRows(fetchRows);
            q.specificOptions().setValue("FetchAll", fetchAll ? "True" : "False");
            q.setSql("select a from t order by a");
            q.open();
            // At open only the first block is known unless FetchAll is set. For example, 50 gives
            // 50 and 1000 gives all 123.
            EXPECT_EQ(q.recordCount(), fetchAll ? 123 : std::min(fetchRows, 123))
                << "rows fetched at open, fetch rows " << fetchRows;
            int expected = 1;
            for (; !q.eof(); q.next()) {
                ASSERT_EQ(q.field(0).asLargeInt(), expected) << fetchRows;
                // recNo counts from 1 and follows the row number.
                EXPECT_EQ(q.recNo(), expected);
                ++expected;
            }
            EXPECT_EQ(expected, 124) << "fetch rows " << fetchRows;
            EXPECT_EQ(q.recordCount(), 123) << "every row has been fetched";
        }
    }
}

TEST_F(QueryTest, ValuesTakenFromEarlierRowsStayIntactWhileLaterRowsAreRead)
{
    // Rows are read into the storage of rows read before; a value or text someone kept must not
    // change under them, whatever the next rows hold in the same column.
    exec("create table t (id integer primary key, v)");
    // The values mix a long text, short and non-ASCII text, NULL, an integer, a real, bytes and an
    // empty text, so each row overwrites a different kind of value.
    exec("insert into t (v) values ('a text long enough to need storage of its own'), ('short'), ('Grüße'), "
         "(null), (12), (2.5), (x'00ff'), (''), ('the last text, long again for good measure')");
    const QVariant expected[] = {QString("a text long enough to need storage of its own"), QString("short"),
                                 QString::fromUtf8("Grüße"), QVariant(), qint64(12), 2.5,
                                 QByteArray::fromHex("00ff"), QString(""),
                                 QString("the last text, long again for good measure")};
    // Text forms expected per row: NULL reads as "", and bytes 00 ff as two Latin-1 characters.
    const QStringList expectedTexts = {"a text long enough to need storage of its own", "short",
                                       QString::fromUtf8("Grüße"), "", "12", "2.5", QString::fromLatin1("\x00\xff", 2),
                                       "", "the last text, long again for good measure"};
    // A fetch size of 1 replaces the stored row on every next, 2 every other row, and 50 holds all
    // nine rows at once.
    for (const int fetchRows : {1, 2, 50}) {
        Query q(&connection);
        q.setFetchRows(fetchRows);
        q.setSql("select v from t order by id");
        q.open();
        QVariantList values;
        QStringList texts;
        for (; !q.eof(); q.next()) {
            values.append(q.field(0).value());
            texts.append(q.field(0).asString());
        }
        ASSERT_EQ(values.size(), static_cast<int>(std::size(expected))) << "fetch rows " << fetchRows;
        for (int i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].isNull(), expected[i].isNull()) << "row " << i << ", fetch rows " << fetchRows;
            EXPECT_EQ(values[i], expected[i]) << "row " << i << ", fetch rows " << fetchRows;
        }
        EXPECT_EQ(texts, expectedTexts) << "fetch rows " << fetchRows;
        // After eof the field reads as NULL.
        EXPECT_TRUE(q.field(0).isNull()) << "past the last row the field is NULL";
    }
}

TEST_F(QueryTest, RecordCountCountsWithAStatementOrByFetchedRows)
{
    exec("create table t (a INTEGER)");
    exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) insert into t select i from n");
    Query q(&connection);
    q.setFetchRows(10);
    // A trailing semicolon is accepted, and the count below is still made.
    q.setSql("select a from t where a > :min;");
    q.paramByName("min").setAsInteger(5);
    q.open();
    // With fetch rows 10, only the first block of the 35 matching rows has been read.
    EXPECT_EQ(q.recordCount(), 10) << "without the count option only the fetched rows are known";
    // Turning on the count option makes recordCount count by a statement: 40 rows with a > 5 gives
    // 35.
    q.setQueryRecordCount(true);
    EXPECT_EQ(q.recordCount(), 35);
    EXPECT_EQ(q.field(0).asLargeInt(), 6) << "counting does not move the result";

    q.setSql("select a from t where a > :min");
    q.paramByName("min").setAsInteger(100);
    q.open();
    // A select with no rows is still active, is at eof at once and counts 0.
    EXPECT_TRUE(q.active());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 0);

    q.setSql("pragma table_info(t)");
    q.open();
    EXPECT_THROW(q.recordCount(), Exception) << "a count that the database refuses raises";
}

// The cases run in order on the same table, so each sees the previous change. After the update the
// values are 2, 3 and 4, so only one row has a = 4.
TEST_F(QueryTest, StatementsWithoutRowsReportAffectedRows)
{
    exec("create table t (a INTEGER)");
    exec("insert into t values (1), (2), (3)");
    Query q(&connection);
    const struct {
        const char *sql;
        qint64 affected;
    } cases[] = {
        {"update t set a = a + 1", 3},
        {"delete from t where a = 4", 1},
        {"create table u (b)", 0},
        {"update t set a = 0 where a > 100", 0},
    };
    for (const auto &c : cases) {
        q.setSql(c.sql);
        q.execute();
        // A statement without a result set leaves the query inactive, and rowsAffected holds its
        // count, which is 0 for DDL and for an update matching nothing.
        EXPECT_FALSE(q.active()) << c.sql;
        EXPECT_EQ(q.rowsAffected(), c.affected) << c.sql;
    }
}

TEST_F(QueryTest, ErrorsCarryTheDatabaseMessage)
{
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"select * from missing", "no such table: missing"},
        {"select 1; select 2", "more than one statement"},
        {"select ?", "Positional parameters"},
    };
    for (const auto &c : cases) {
        Query q(&connection);
        q.setSql(c.sql);
        try {
            q.execute();
            ADD_FAILURE() << c.sql << " ran";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
    }
    Query q(&connection);
    q.setSql("select :a");
    // Asking for a parameter name that the SQL does not contain raises.
    EXPECT_THROW(q.paramByName("b"), Exception);
}

TEST_F(QueryTest, FieldsAreFoundByNameInAnyCase)
{
    Query q(&connection);
    q.setSql("select 1 as First, 'two' as second");
    q.open();
    // fieldNames keeps the alias case, while fieldByName matches in any case and raises for an
    // unknown name.
    EXPECT_EQ(q.fieldNames(), (QStringList{"First", "second"}));
    EXPECT_EQ(q.fieldByName("FIRST").asLargeInt(), 1);
    EXPECT_EQ(q.fieldByName("Second").asString(), QStringLiteral("two"));
    EXPECT_THROW(q.fieldByName("third"), Exception);
    q.close();
    EXPECT_FALSE(q.active());
    // close drops the fields along with the result.
    EXPECT_EQ(q.fieldCount(), 0);
}
