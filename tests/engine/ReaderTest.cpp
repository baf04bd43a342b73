// Database reader and the two filter readers over a real SQLite source.
#include "EngineFixture.h"

#include "engine/UPartColumnDataReader.h"
#include "engine/UPartRowDataReader.h"

class ReaderTest : public EngineFixture
{
protected:
    // Rows 1 to 12 get name n<i> and a photo of bytes 00 FF followed by i in two hex digits, so i
    // = 5 gives 00FF05. The table named empty serves the no-row tests.
    void SetUp() override
    {
        EngineFixture::SetUp();
        QString sql = QStringLiteral("create table t (id integer, name text, photo blob);");
        for (int i = 1; i <= 12; ++i)
            sql += QStringLiteral("insert into t values (%1, 'n%1', x'00FF%2');").arg(i).arg(i, 2, 16, QLatin1Char('0'));
        sql += QStringLiteral("create table empty (a integer);");
        Run(*source, sql);
    }
};

TEST_F(ReaderTest, ReadsEveryRowAsTextWithBlobBytesIntact)
{
    auto reader = TableReader(QStringLiteral("t"));
    // After Open the reader stands on row 1. Row indexes start at 1.
    reader->Open();
    EXPECT_EQ(reader->GetTotalRows(), 12);
    EXPECT_EQ(reader->GetFieldCount(), 3);
    EXPECT_EQ(reader->GetRowIndex(), 1);
    reader->GotoIndex(1); // already there
    EXPECT_EQ(reader->GetValue(0), QStringLiteral("1"));
    reader->GotoIndex(5);
    EXPECT_EQ(reader->GetRowIndex(), 5);
    EXPECT_EQ(reader->GetValue(1), QStringLiteral("n5"));
    // A BLOB travels as one Latin-1 character per byte.
    EXPECT_EQ(reader->FilteredValue(2).toLatin1(), QByteArray::fromHex("00FF05"));
    EXPECT_EQ(reader->GetPositionDesc(), QStringLiteral(" Row 5"));
    EXPECT_EQ(reader->GetSourceDesc(), QStringLiteral("From Table: t"));
    // GotoIndex only moves forward, so asking for row 2 leaves the reader on row 5.
    reader->GotoIndex(2); // never backwards
    EXPECT_EQ(reader->GetRowIndex(), 5);
    int rows = 0;
    // HasNext stays true while the reader stands on a row, so rows 5 through 12 give 8.
    while (reader->HasNext()) {
        ++rows;
        reader->Next();
    }
    EXPECT_EQ(rows, 8);
    // After Close, both the row count and the field count read 0.
    reader->Close();
    EXPECT_EQ(reader->GetTotalRows(), 0);
    EXPECT_EQ(reader->GetFieldCount(), 0);
}

TEST_F(ReaderTest, TextsHandedToTheWriterStayIntactWhileLaterRowsAreRead)
{
    // The reader writes each row's texts into the storage of the row before; what it handed out
    // must keep its value.
    Run(*source, QStringLiteral("create table mixed (n integer, r real, s text);"
                                "insert into mixed values (123456789, 0.125, 'a longer text than the next'),"
                                " (7, null, 'x'), (null, 2.5, null), (8, 1e-7, 'Grüße');"));
    // Reals come back as short texts, so 1e-7 is "1e-07". NULL comes back as "null", unlike the
    // "<null>" that Rows gives.
    const QStringList expected = {"123456789", "0.125", "a longer text than the next", "7", "null", "x",
                                  "null", "2.5", "null", "8", "1e-07", QString::fromUtf8("Grüße")};
    // A fetch of 1 row and a fetch of 50 rows at a time must give the same texts.
    for (const int fetchRows : {1, 50}) {
        auto reader = TableReader(QStringLiteral("mixed"));
        reader->SetFetchRows(fetchRows);
        reader->Open();
        QStringList values;
        for (; reader->HasNext(); reader->Next()) {
            for (int i = 0; i < reader->GetFieldCount(); ++i)
                values.append(reader->FilteredValue(i));
        }
        EXPECT_EQ(values, expected) << "fetch rows " << fetchRows;
    }
}

TEST_F(ReaderTest, EmptyTableHasNoRows)
{
    auto reader = TableReader(QStringLiteral("empty"));
    reader->Open();
    EXPECT_EQ(reader->GetTotalRows(), 0);
    EXPECT_FALSE(reader->HasNext());
}

TEST_F(ReaderTest, RowOneOfAnExhaustedReaderIsRefused)
{
    auto reader = TableReader(QStringLiteral("empty"));
    reader->Open();
    // Next on an empty table moves past the end, so asking for row 1 afterwards throws.
    reader->Next();
    EXPECT_THROW(reader->GotoIndex(1), Exception);
}

TEST_F(ReaderTest, OpenFirstLimitsATableButReadsAQueryWhole)
{
    auto table = TableReader(QStringLiteral("t"));
    // For a table, OpenFirst appends " limit 10" to Sql, so only 10 of the 12 rows count.
    table->OpenFirst(10);
    EXPECT_TRUE(table->Sql.endsWith(QStringLiteral(" limit 10"))) << table->Sql.toStdString();
    EXPECT_EQ(table->GetTotalRows(), 10);

    auto query = TableReader(QStringLiteral("t"));
    // A Query source is not limited, so all 12 rows count, and the description shows the SQL.
    query->SourceKind = QStringLiteral("Query");
    query->OpenFirst(10);
    EXPECT_EQ(query->GetTotalRows(), 12);
    EXPECT_EQ(query->GetSourceDesc(), QStringLiteral("From Query: select * from \"t\""));
}

TEST_F(ReaderTest, ColumnSubsetMapsColumnsInListOrder)
{
    auto inner = TableReader(QStringLiteral("t"));
    // Columns are chosen by index given as text, in list order: "2" then "0" puts photo at 0 and
    // id at 1. "x" is not an index and makes the constructor throw.
    TPartColumnDataReader reader(inner.get(), {QStringLiteral("2"), QStringLiteral("0")});
    reader.Open();
    ASSERT_EQ(reader.GetFieldCount(), 2);
    EXPECT_EQ(reader.GetFieldName(0), QStringLiteral("photo"));
    EXPECT_EQ(reader.GetFieldName(1), QStringLiteral("id"));
    EXPECT_EQ(reader.GetValue(1), QStringLiteral("1"));
    EXPECT_THROW(TPartColumnDataReader(inner.get(), {QStringLiteral("x")}), Exception);
}

TEST_F(ReaderTest, RowWindowCountsFromItsStart)
{
    struct Case {
        int skip, count, expectedTotal;
    };
    // The window starts at row skip + 1. 10/5 covers rows 11 and 12, giving 2. 2/100 covers rows 3
    // to 12, giving 10. 20/5 starts past row 12, giving 0.
    for (const Case &c : {Case{10, 5, 2}, Case{0, 5, 5}, Case{2, 100, 10}, Case{20, 5, 0}}) {
        auto inner = TableReader(QStringLiteral("t"));
        TPartRowDataReader reader(inner.get(), c.skip + 1, c.count);
        reader.Open();
        EXPECT_EQ(reader.GetTotalRows(), c.expectedTotal) << c.skip << "/" << c.count;
        if (c.expectedTotal == 0)
            continue;
        // Indexes inside the window restart at 1, and its first row holds id skip + 1.
        reader.GotoIndex(1);
        EXPECT_EQ(reader.GetRowIndex(), 1);
        EXPECT_EQ(reader.GetValue(0), QString::number(c.skip + 1));
        reader.Next();
        EXPECT_EQ(reader.GetRowIndex(), 2);
    }
}
