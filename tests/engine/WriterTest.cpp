// Database writers and their executors against a real SQLite destination.
#include "EngineFixture.h"

#include "engine/UAccessWriter.h"
#include "util/Exception.h"

using dbc::FieldType;

class WriterTest : public EngineFixture
{
protected:
    // d has id as its primary key and starts with one row, id 1. The structure types note as
    // ftWideMemo, keys on id and appends by default.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Run(*dest, QStringLiteral("create table d (id integer primary key, qty integer, price double, flag boolean, "
                                  "born datetime, note text);"
                                  "insert into d values (1, 5, 1.5, 1, '2001-02-03 00:00:00', 'old');"));
        structure = DestStruct(QStringLiteral("d"),
                               {{QStringLiteral("id"), dbc::ftInteger},
                                {QStringLiteral("qty"), dbc::ftInteger},
                                {QStringLiteral("price"), dbc::ftFloat},
                                {QStringLiteral("flag"), dbc::ftBoolean},
                                {QStringLiteral("born"), dbc::ftDateTime},
                                {QStringLiteral("note"), dbc::ftWideMemo}},
                               QStringLiteral("Append"), QStringLiteral("id"));
    }

    // Calls BeforeWork once, then BeginRecord, SetValue per column and Write for each row, then
    // AfterWork. SetValue's index is the column's position in the structure's field list.
    void WriteRows(TDataWriter &writer, const QList<QStringList> &rows)
    {
        writer.BeforeWork();
        for (const QStringList &row : rows) {
            writer.BeginRecord();
            for (int i = 0; i < row.count(); ++i)
                writer.SetValue(i, row.at(i));
            writer.Write();
        }
        writer.AfterWork();
    }

    std::unique_ptr<TTableStruct> structure;
};

TEST_F(WriterTest, ValuesAreBoundByColumnType)
{
    struct Case {
        QString qty, price, flag, born, note;
        QStringList expected; // qty, price, flag, born, note as read back
    };
    // "(42)" reads as 42. "-", "N/A", "null" in any case and "(null)" read as NULL. Empty numbers
    // read as NULL while an empty note stays "". "1,234" gives 1234, blanks are trimmed, and
    // "-0000012" gives -12. "True", "1" and "-1" store 1, while "yes", "no" and "0" store 0.
    // 1899-12-31, 1900-01-01 and 0/0/0 dates read as NULL.
    const QList<Case> cases{
        {"(42)", "2.5", "True", "2020-01-02 03:04:05", "x",
         {"42", "2.5", "1", "2020-01-02 03:04:05", "x"}},
        {"-", "N/A", "N/A", "1899-12-31", "", {"<null>", "<null>", "<null>", "<null>", ""}},
        {"", "", "yes", "", "null", {"<null>", "<null>", "0", "<null>", "<null>"}},
        {"1,234", " (2.5) ", "no", " NULL ", "(null)", {"1234", "2.5", "0", "<null>", "<null>"}},
        {"-12", "-.5", "0", "1900-01-01 00:00:00", "n", {"-12", "-0.5", "0", "<null>", "n"}},
        {" 8 ", "5.", "1", "N/a", "", {"8", "5", "1", "<null>", ""}},
        {"-0000012", "0.1", "1", "0/0/0 0:0:0.0", "t", {"-12", "0.1", "1", "<null>", "t"}},
        {"7", "-1e3", "-1", "2021-12-31 23:59:59", QString::fromUtf8("Zoë \u20ac 𝄞"),
         {"7", "-1000", "1", "2021-12-31 23:59:59", QString::fromUtf8("Zoë \u20ac 𝄞")}},
    };
    // Each case gets a new writer and its own id, starting at 10, so no row collides with id 1 or
    // with another case.
    int id = 10;
    for (const Case &c : cases) {
        auto writer = Writer(structure.get());
        WriteRows(*writer, {{QString::number(id), c.qty, c.price, c.flag, c.born, c.note}});
        const auto rows = Rows(*dest, QStringLiteral("select qty, price, flag, born, note from d where id = %1").arg(id));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first(), c.expected) << "case id " << id;
        ++id;
    }
}

TEST_F(WriterTest, FloatTextReadsAsTheCLocaleReadsIt)
{
    struct Case {
        QString price;
        QString expected; // as read back; empty: the value is refused
    };
    // Leading or trailing dots are accepted, and thousands commas are dropped. The 30-digit value
    // is rounded to a double. 1e400 overflows, and "5.e", "1.5e+" and "e5" have incomplete
    // numbers, so all four are refused.
    const QList<Case> cases{
        {".5", "0.5"},          {"5.", "5"},           {"-.5", "-0.5"},        {"1.e5", "1e+05"},
        {"-1.5E-3", "-0.0015"}, {"0.1", "0.1"},        {"1,000.25", "1000.25"}, {"00.5", "0.5"},
        {"123456789012345678901234567890", "1.2345678901234568e+29"},
        {"1e400", ""},          {"5.e", ""},           {"1.5e+", ""},          {"e5", ""},
    };
    int id = 20;
    for (const Case &c : cases) {
        auto writer = Writer(structure.get());
        writer->BeforeWork();
        writer->BeginRecord();
        bool refused = false;
        try {
            // Only id, qty and price are set here, and qty takes the same text as id.
            for (int i = 0; i < 3; ++i)
                writer->SetValue(i, i == 2 ? c.price : QString::number(id));
            writer->Write();
        } catch (const Exception &) {
            refused = true;
        }
        // AfterWork runs whether the value was refused or written.
        writer->AfterWork();
        EXPECT_EQ(refused, c.expected.isEmpty()) << c.price.toStdString();
        if (!refused)
            EXPECT_EQ(Rows(*dest, QStringLiteral("select price from d where id = %1").arg(id)),
                      (QList<QStringList>{{c.expected}}))
                << c.price.toStdString();
        ++id;
    }
}

TEST_F(WriterTest, RefusedValueNamesTheFieldAndLeavesTheCountAlone)
{
    auto writer = Writer(structure.get());
    writer->BeforeWork();
    writer->BeginRecord();
    try {
        writer->SetValue(1, QStringLiteral("12x"));
        FAIL() << "12x accepted as an integer";
    } catch (const Exception &error) {
        // The message begins with the executor name and the field name qty, followed by CR LF.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("TOneByOneExecutor.SetValue qty\r\n")))
            << error.message().toStdString();
    }
    // A refused value leaves the written count at 0.
    EXPECT_EQ(writer->GetWrittenCount(), 0);
    writer->AfterWork();
}

TEST_F(WriterTest, ReplaceEmptiesTheTableFirst)
{
    structure->ImportMode = QStringLiteral("Replace");
    auto writer = Writer(structure.get());
    // Replace deletes the existing row 1 before the new row is inserted.
    WriteRows(*writer, {{"2", "1", "1", "0", "", "new"}});
    EXPECT_EQ(Rows(*dest, QStringLiteral("select id, note from d")), (QList<QStringList>{{"2", "new"}}));
}

TEST_F(WriterTest, UpdateAndUpsertUseTheKey)
{
    structure->ImportMode = QStringLiteral("Update");
    // Update changes row 1. Row 3 does not exist, so it is not inserted.
    WriteRows(*Writer(structure.get()), {{"1", "9", "9", "0", "", "updated"}, {"3", "1", "1", "0", "", "missing"}});
    EXPECT_EQ(Rows(*dest, QStringLiteral("select id, qty, note from d order by id")),
              (QList<QStringList>{{"1", "9", "updated"}}));

    structure->ImportMode = QStringLiteral("Upsert");
    // Upsert updates row 1 and inserts row 3.
    WriteRows(*Writer(structure.get()), {{"1", "10", "9", "0", "", "again"}, {"3", "1", "1", "0", "", "inserted"}});
    EXPECT_EQ(Rows(*dest, QStringLiteral("select id, qty, note from d order by id")),
              (QList<QStringList>{{"1", "10", "again"}, {"3", "1", "inserted"}}));
}

TEST_F(WriterTest, SimpleUpsertUpdatesOrInsertsAndSurvivesABadRow)
{
    // The Access writer's strategy, run here on SQLite: update by key, insert when nothing changed.
    structure->ImportMode = QStringLiteral("Upsert");
    // The Access writer is pointed at the SQLite destination connection.
    TAccessWriter writer;
    writer.SetConnection(dest.get());
    writer.SetTableStruct(structure.get());
    writer.BeforeWork();
    EXPECT_EQ(writer.GetExecutorKind(), QStringLiteral("simple_upsert"));
    // Notes with line breaks and "'&" must arrive exactly: the statements are not script lines.
    const QList<QStringList> rows{{"1", "11", "1", "1", "", "upd\r\nline 2"}, {"4", "zz", "1", "1", "", "bad"},
                                  {"5", "3", "1", "1", "", "Tom'&Jerry\n"}};
    // Row 4's qty "zz" is refused, and the rows after it are still written.
    int failures = 0;
    for (const QStringList &row : rows) {
        try {
            writer.BeginRecord();
            for (int i = 0; i < row.count(); ++i)
                writer.SetValue(i, row.at(i));
            writer.Write();
        } catch (const Exception &) {
            ++failures;
        }
    }
    writer.AfterWork();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Rows(*dest, QStringLiteral("select id, qty, note from d order by id")),
              (QList<QStringList>{{"1", "11", "upd\r\nline 2"}, {"5", "3", "Tom'&Jerry\n"}}));
}

TEST_F(WriterTest, WriterChoosesItsExecutorByMode)
{
    struct Case {
        const char *mode;
        const char *access;
    };
    // The Access writer picks "simple_upsert" for Upsert in any letter case and "one_by_one"
    // otherwise. The SQLite writer uses "one_by_one" in all four modes.
    for (const Case &c : {Case{"Append", "one_by_one"}, Case{"Upsert", "simple_upsert"}, Case{"upsert", "simple_upsert"},
                          Case{"Update", "one_by_one"}}) {
        structure->ImportMode = QString::fromLatin1(c.mode);
        TAccessWriter access;
        access.SetConnection(dest.get());
        access.SetTableStruct(structure.get());
        access.BeforeWork();
        EXPECT_EQ(access.GetExecutorKind(), QString::fromLatin1(c.access)) << c.mode;
        access.AfterWork();
        auto sqlite = Writer(structure.get());
        sqlite->BeforeWork();
        EXPECT_EQ(sqlite->GetExecutorKind(), QStringLiteral("one_by_one")) << c.mode;
        sqlite->AfterWork();
    }
}

TEST_F(WriterTest, NoFieldsIsRefused)
{
    // An empty field list makes BeforeWork throw.
    structure->SetFields({});
    auto writer = Writer(structure.get());
    try {
        writer->BeforeWork();
        FAIL();
    } catch (const Exception &error) {
        EXPECT_EQ(error.message(), QStringLiteral("FieldNames is not init."));
    }
}

TEST_F(WriterTest, ConfiguredNullTextWritesNull)
{
    // The null text is set per column and matched ignoring case, so "NONE" is stored as NULL.
    structure->NullValues.setValue(QStringLiteral("note"), QStringLiteral("none"));
    WriteRows(*Writer(structure.get()), {{"6", "1", "1", "1", "", "NONE"}});
    EXPECT_EQ(Rows(*dest, QStringLiteral("select note from d where id = 6")), (QList<QStringList>{{"<null>"}}));
}
