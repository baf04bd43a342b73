// The lines a command-line run writes into its log file: per item, and the summary of a session
// of several items that names the items that failed.
#include "PeopleTable.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

namespace {

// Fixture for the log tests: the source holds two copies of the people table plus blobkey, whose
// BLOB primary key makes its item fail, and every test starts from one empty target .mdb.
class RunLogTest : public QuillmoorRunTest
{
protected:
    // The base SetUp runs first because it checks the temporary home and sets the log path that
    // Path and Run depend on.
    void SetUp() override
    {
        QuillmoorRunTest::SetUp();
        sourceDb = Path(QStringLiteral("source.db"));
        // Access cannot index an OLE Object column, so a table keyed on a BLOB cannot be made
        // there: its item fails while the others go on.
        SqliteSource(sourceDb).Exec(PeopleTable::SourceSql(QStringLiteral("people"))
                                    + PeopleTable::SourceSql(QStringLiteral("people2"))
                                    + "create table blobkey (k blob primary key, v text);");
        // Only the single-item test creates its destination table up front; the set sessions
        // create theirs from "To Be Created" table maps.
        target = CreateAccessFile(QStringLiteral("target.mdb"));
    }

    QString sourceDb;
    QString target;
};

// The end line of one item, with %1 replaced by the row count; the $ anchor means nothing may
// follow the elapsed time on a run that refused no rows.
const QString EndLine = QStringLiteral("^%1 records    Elapsed: \\d\\d:\\d\\d:\\d\\d$");

} // namespace

// No LoadType or row window is set, so the item runs with the session defaults.
TEST_F(RunLogTest, OneItemLogsItsLinesAndNoSummary)
{
    RunDestSql(sourceDb, target, PeopleTable::TargetSql(QStringLiteral("people")));
    SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
    session.Set(QStringLiteral("Columns"), PeopleTable::Columns())
        .Set(QStringLiteral("SourceTable"), QStringLiteral("people"))
        .Set(QStringLiteral("DestTable"), QStringLiteral("people"))
        .Set(QStringLiteral("DestFields"), PeopleTable::DestFields());
    const QString file = WriteFile(QStringLiteral("people.uld"), session.Text());

    const QStringList messages = Messages(RunSession(file));

    const QString rows = QString::number(PeopleTable::Rows().count());
    // Asserted first so that mid and at below always index inside the list: four opening lines,
    // the end line, the total and "End Convert", and no summary lines for a single item.
    ASSERT_EQ(messages.size(), 7) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.mid(0, 4), QStringList({QStringLiteral("[info]\t") + file, QStringLiteral("Start Convert"),
                                               QStringLiteral("From Table: people"), QStringLiteral("To Table: [people]")}));
    // The elapsed time varies, so this line is matched by pattern rather than by equality.
    EXPECT_TRUE(QRegularExpression(EndLine.arg(rows)).match(messages.at(4)).hasMatch()) << messages.at(4).toStdString();
    EXPECT_EQ(messages.mid(5), QStringList({QStringLiteral("Total Convert Records: ") + rows, QStringLiteral("End Convert")}));
}

// blobkey sits between two good tables, so the run has to carry on after its failure and convert
// people2.
TEST_F(RunLogTest, SeveralItemsEndWithASummaryThatNamesTheFailedItem)
{
    SessionFile session(QStringLiteral("TableSetToTableSet"), sourceDb, target);
    session.Set(QStringLiteral("SelectedItems"), QStringLiteral("people,blobkey,people2"))
        .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
        .Set(QStringLiteral("TableMaps"),
             QStringLiteral("-1;people;To Be Created|-1;blobkey;To Be Created|-1;people2;To Be Created"));

    const QStringList messages = Messages(RunSession(WriteFile(QStringLiteral("three.ula"), session.Text())));

    const QString rows = QString::number(PeopleTable::Rows().count());
    const qsizetype failed = messages.indexOf(QStringLiteral("Convert Failed"));
    ASSERT_GE(failed, 0) << messages.join(u'\n').toStdString();
    // The (1) matches blobkey's position in TableMaps counted from 0, which the next test shows
    // holds even when blobkey is not selected.
    EXPECT_EQ(messages.value(failed + 1), QStringLiteral("ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception"));
    // Only people and people2 reach an end line; blobkey fails before it writes anything.
    EXPECT_EQ(messages.filter(QRegularExpression(EndLine.arg(rows))).size(), 2) << messages.join(u'\n').toStdString();
    // The total covers both good tables, so with N rows in PeopleTable it reads 2N.
    const qsizetype total = messages.indexOf(QStringLiteral("Total Convert Records: ") + QString::number(2 * PeopleTable::Rows().count()));
    ASSERT_GE(total, 0) << messages.join(u'\n').toStdString();
    // Everything after the total is the summary: it counts the three items, two of which
    // succeeded, and names the failed one by source database and table.
    EXPECT_EQ(messages.mid(total + 1), QStringList({QStringLiteral("End Convert"), QStringLiteral("Total 3 tables"),
                                                    QStringLiteral("Converted 3 tables"), QStringLiteral("Succeeded 2 tables"),
                                                    QStringLiteral("Failed (partly) 1 tables"),
                                                    QStringLiteral("Failed (partly) tables:"),
                                                    QStringLiteral("DB: ") + sourceDb + QStringLiteral(", Table: blobkey")}));
}

// A table map entry whose item cannot be configured: the user must read why, and the summary
// must name that item, not the one converted before it.
TEST_F(RunLogTest, AnItemThatCannotBeConfiguredIsReportedWithItsCauseAndName)
{
    struct Case {
        QString selected;
        QString message;
    };
    const QList<Case> cases = {
        // Not among the chosen tables: it fails before its source is selected.
        {QStringLiteral("people,people2"),
         QStringLiteral("^TNToNItemMapOptions\\.SelectItem: the source table blobkey is not among the chosen tables\\.$")},
        // Chosen, but its table cannot be created: the missing table is reported with the reason.
        {QStringLiteral("people,blobkey,people2"),
         QStringLiteral("^unknown table blobkey \\(creating table blobkey failed: .*index.*\\)$")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        // Each case gets a new target, so tables created by one case cannot change what the next
        // case sees. The file is removed after the run so the same name can be used again.
        const QString fresh = CreateAccessFile(QStringLiteral("fresh.mdb"));
        SessionFile session(QStringLiteral("TableSetToTableSet"), sourceDb, fresh);
        session.Set(QStringLiteral("SelectedItems"), c.selected)
            .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
            .Set(QStringLiteral("TableMaps"),
                 QStringLiteral("-1;people;To Be Created|-1;blobkey;To Be Created|-1;people2;To Be Created"));

        const QStringList messages = Messages(RunSession(WriteFile(QStringLiteral("three.ula"), session.Text())));
        QFile::remove(fresh);

        // This locates the failure line; the message right after it gives the cause.
        const qsizetype where = messages.indexOf(QStringLiteral("ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception"));
        ASSERT_GE(where, 0) << messages.join(u'\n').toStdString();
        // value returns an empty string past the end, so a missing cause fails the match instead
        // of reading out of range.
        EXPECT_TRUE(QRegularExpression(c.message).match(messages.value(where + 1)).hasMatch())
            << messages.value(where + 1).toStdString();
        // The last three messages must name blobkey and not people, the item converted just before
        // it.
        EXPECT_EQ(messages.mid(messages.size() - 3),
                  QStringList({QStringLiteral("Failed (partly) 1 tables"), QStringLiteral("Failed (partly) tables:"),
                               QStringLiteral("DB: ") + sourceDb + QStringLiteral(", Table: blobkey")}));
    }
}
