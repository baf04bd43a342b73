// The row loop: error reports, stop tests and the bad file.
#include "EngineFixture.h"

#include "engine/UDBReader.h"
#include "session/options/UConvertMiscOptions.h"

#include <QFile>

// Each test gets fresh source and destination databases from the fixture. The destination table d
// and its structure are built here, and each test builds the source table s itself through Source.
class ConverterTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The qty column of d is an integer column, so a non-numeric qty taken from the text
        // column of s is refused for that row only.
        Run(*dest, QStringLiteral("create table d (id integer, qty integer, note text);"));
        structure = DestStruct(QStringLiteral("d"),
                               {{QStringLiteral("id"), dbc::ftInteger},
                                {QStringLiteral("qty"), dbc::ftInteger},
                                {QStringLiteral("note"), dbc::ftWideString}},
                               QStringLiteral("Append"));
        // item holds raw pointers to misc and, after Convert, to reader and writer. All of them
        // are fixture members, so they live as long as the converter that reads them.
        item.MiscOptions = &misc;
        converter.SetConvertItem(&item);
        // The callbacks capture this and gather texts for assertions. errors and messages are
        // never cleared, so they keep growing over every Execute in a test.
        converter.GetStatus().OnError = [this](TConvertStatus &status) { errors.append(status.LastError); };
        converter.GetStatus().OnMessage = [this](TConvertStatus &status) { messages.append(status.Message); };
    }

    // Rows (id, qty, note); a qty that is no number is refused by the writer.
    void Source(const QList<QStringList> &rows)
    {
        // Values go inside single quotes with no escaping, so a cell can carry SQL of its own. The
        // bad-file test uses this with char(13) and char(10) to put CR LF into a note.
        QString sql = QStringLiteral("create table s (id integer, qty text, note text);");
        for (const QStringList &row : rows)
            sql += QStringLiteral("insert into s values (%1, '%2', '%3');").arg(row.at(0), row.at(1), row.at(2));
        Run(*source, sql);
    }

    void Convert()
    {
        // Each call builds a new reader over s and a new writer, so a test can change s or the
        // structure and then convert again.
        reader = TableReader(QStringLiteral("s"));
        writer = Writer(structure.get());
        item.Reader = reader.get();
        item.Writer = writer.get();
        converter.Execute();
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TTableStruct> structure;
    std::unique_ptr<TUniDBReader> reader;
    std::unique_ptr<TSqliteWriter> writer;
    TConvertMiscOptions misc;
    TestConvertItem item;
    TGridDataConverter converter;
    QStringList errors;
    QStringList messages;
};

TEST_F(ConverterTest, RejectedRowsGoToTheBadFileAndTheRestIsWritten)
{
    // With ErrorsToAllow at 0, the one refused row does not end the run: rows 1 and 3 are still
    // written.
    misc.ErrorsToAllow = 0;
    Source({{"1", "5", "a"}, {"2", "x\"y", "line1' || char(13) || char(10) || 'line2"}, {"3", "7", "c"}});
    Convert();
    const TConvertStatus &status = converter.GetStatus();
    EXPECT_EQ(status.ErrorCount, 1);
    EXPECT_EQ(status.ConvertedRows, 2);
    EXPECT_EQ(status.TotalRows, 3);
    EXPECT_EQ(Rows(*dest, QStringLiteral("select id, qty from d order by id")), (QList<QStringList>{{"1", "5"}, {"3", "7"}}));
    // At least two error texts are expected: the first for the refused value and the last naming
    // the bad file.
    ASSERT_GE(errors.size(), 2);
    // The double space comes from "at " followed by the reader's position text " Row 2", whose
    // leading blank ReaderTest checks. "Col: 1" is the zero-based index of qty.
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Set Value Error, at  Row 2, Col: 1 [qty], Value: x\"y\r\n")))
        << errors.first().toStdString();
    // The bad file's name is built from the source table name s plus "_bad.csv", inside the
    // reader's bad-file folder.
    const QString badFile = TDBReader::GetBadFileFolder() + QStringLiteral("/s_bad.csv");
    EXPECT_EQ(errors.last(), QStringLiteral("On record index 4, Please see the Bad File: ") + badFile + QStringLiteral("."));
    // UTF-8 with a byte-order mark; quotes doubled; CR became a blank, LF went.
    EXPECT_EQ(ReadFile(badFile), QByteArray("\xEF\xBB\xBF\"2\",\"x\"\"y\",\"line1 line2\"\r\n"));

    // A clean run removes the bad file of the earlier one.
    Run(*source, QStringLiteral("delete from s where id = 2;"));
    // This second run reads only rows 1 and 3, both valid, so no value is refused.
    Convert();
    EXPECT_EQ(converter.GetStatus().ErrorCount, 0);
    EXPECT_FALSE(QFile::exists(badFile));
}

TEST_F(ConverterTest, StopsAfterTheErrorAboveTheLimit)
{
    misc.ErrorsToAllow = 3;
    QList<QStringList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({QString::number(i), QStringLiteral("bad"), QStringLiteral("n")});
    Source(rows);
    Convert();
    // With 3 errors allowed, the fourth refused row goes over the limit, so the count stops at 4
    // and exactly one message is sent.
    EXPECT_EQ(converter.GetStatus().ErrorCount, 4);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Maxinum error count (3) exceeded. ")});
    // No row has a numeric qty, so d stays empty. count(*) gives one row with one cell, which Rows
    // returns as text.
    EXPECT_EQ(Rows(*dest, QStringLiteral("select count(*) from d")).first().first(), QStringLiteral("0"));
}

TEST_F(ConverterTest, EmptySourceStillRunsTheWriterAndLeavesNoBadFile)
{
    Source({});
    // A row inserted before the run shows that Replace empties d even when the source yields no
    // rows.
    Run(*dest, QStringLiteral("insert into d values (9, 9, 'keep');"));
    structure->ImportMode = QStringLiteral("Replace");
    Convert();
    EXPECT_EQ(converter.GetStatus().ConvertedRows, 0);
    EXPECT_EQ(converter.GetStatus().TotalRows, 0);
    // BeforeWork ran: "Replace" emptied the table.
    EXPECT_EQ(Rows(*dest, QStringLiteral("select count(*) from d")).first().first(), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(TDBReader::GetBadFileFolder() + QStringLiteral("/s_bad.csv")));
}

TEST_F(ConverterTest, StopRequestEndsTheLoopAndCommitsWhatWasWritten)
{
    QList<QStringList> rows;
    for (int i = 1; i <= 50; ++i)
        rows.append({QString::number(i), QString::number(i), QStringLiteral("n")});
    Source(rows);
    // The progress callback stops the converter once 20 rows are converted, so the loop ends
    // before reading the other 30 source rows.
    converter.GetStatus().OnProgress = [this](TConvertStatus &status) {
        if (status.ConvertedRows == 20)
            converter.Stop();
    };
    Convert();
    EXPECT_TRUE(converter.IsStopped());
    EXPECT_EQ(converter.GetStatus().ConvertedRows, 20);
    EXPECT_EQ(converter.GetStatus().TotalRows, 50); // not corrected after a stop
    // The 20 rows written before the stop remain in d after the run.
    EXPECT_EQ(Rows(*dest, QStringLiteral("select count(*) from d")).first().first(), QStringLiteral("20"));
}
