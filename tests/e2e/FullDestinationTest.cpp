// A destination that cannot take every row: the run stops the item at the first failure to
// write, says why once, counts only the rows that are in the file, names the rows that are not,
// and writes no later item into the full file. The destination is full in two ways: a disk that
// refuses to grow the file (a file size limit of the program's process, RLIMIT_FSIZE), and an
// Access file at the 2 GB its formats allow (made so without writing 2 GB: its end is a hole).
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

#include "storage/FreePageMap.h"
#include "storage/JournaledPageFile.h"
#include "storage/UsageMapEditor.h"

#include <QFileInfo>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

constexpr int Rows = 3000;

class FullDestinationTest : public QuillmoorRunTest
{
protected:
    // The rows of an item in the target, by the engine's own tool (which plays back what the
    // failed writer left in its journal, as any later opening does).
    // The log's note on the rows of the failed item in the destination: {rows in the file,
    // first source row not converted}; empty when the log has no such note.
    static QList<int> DurableRowsNote(const QStringList &Messages, int Rows)
    {
        const QRegularExpression note(QStringLiteral("Rows of this item in the destination: (\\d+)\\. Not converted: source row (\\d+) "
                                                     "and every row after it \\(up to row %1\\)\\.").arg(Rows));
        const QStringList notes = Messages.filter(note);
        if (notes.count() != 1)
            return {};
        const QRegularExpressionMatch match = note.match(notes.first());
        return {match.captured(1).toInt(), match.captured(2).toInt()};
    }

    // Lengthens the committed Access file Target, without writing, to RoomPages pages below
    // Size: the pages past its tables are zero, as unused pages are. Its free-page map lists
    // pages past the end of the file, and the pages added are not free.
    static void MakeNearlyFull(const QString &Target, std::uint64_t Size, std::uint32_t RoomPages)
    {
        const std::filesystem::path file = Target.toStdString();
        const std::uint64_t pageSize = 4096;
        const auto pages = static_cast<std::uint32_t>(std::filesystem::file_size(file) / pageSize);
        std::filesystem::resize_file(file, Size - RoomPages * pageSize);
        accessdb::JournaledPageFile added(file);
        accessdb::UsageMapEditor map(added, accessdb::FreePageMap::mapPointer);
        for (std::uint32_t page : map.pages())
            if (page >= pages)
                map.remove(page);
        added.commit();
    }

    QString Count(const QString &Target, const QString &Table) const
    {
        const testcmd::CommandRun run = testcmd::runCommand(
            testcmd::shellQuoted(QM_BINARY_DIR "/accessdb/accessdb") + " sql " + testcmd::shellQuoted(Target.toStdString())
            + " " + testcmd::shellQuoted("select count(*) from [" + Table.toStdString() + "]"));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return QString::fromStdString(run.out).split(u'\n', Qt::SkipEmptyParts).value(1).trimmed();
    }
};

} // namespace

TEST_F(FullDestinationTest, StopsTheItemCountsWhatIsInTheFileAndAttemptsNoLaterItem)
{
    const QString sourceDb = Path(QStringLiteral("source.db"));
    SqliteSource(sourceDb).Exec(
        "create table big (id integer primary key, note text);\n"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
        + QByteArray::number(Rows) + ") insert into big select i, printf('%01000d', i) from n;\n"
        "create table later (id integer primary key, note text);\ninsert into later values (1, 'x');\n");
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    const qint64 limit = QFileInfo(target).size() + 1500 * 1024;
    childSetup = [limit] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
    };
    SessionFile session(QStringLiteral("TableSetToTableSet"), sourceDb, target);
    session.Set(QStringLiteral("SelectedItems"), QStringLiteral("big,later"))
        .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
        .Set(QStringLiteral("TableMaps"), QStringLiteral("-1;big;To Be Created|-1;later;To Be Created"));

    const QString log = RunSession(WriteFile(QStringLiteral("full.ula"), session.Text()));
    childSetup = nullptr;

    const QStringList messages = Messages(log);
    EXPECT_EQ(lastExitCode, 1) << "a full destination fails the run";
    EXPECT_EQ(messages.count(QStringLiteral("Convert Failed")), 1) << log.toStdString();
    EXPECT_EQ(messages.filter(QStringLiteral("File too large")).count(), 1) << "the cause, once: " << log.toStdString();
    const QList<int> note = DurableRowsNote(messages, Rows);
    ASSERT_EQ(note.size(), 2) << log.toStdString();
    const QString durable = QString::number(note[0]);
    EXPECT_LT(note[0], Rows);
    // Every row before the first one not converted is in the file, and none after it.
    EXPECT_EQ(note[1], note[0] + 1);
    EXPECT_EQ(Count(target, QStringLiteral("big")), durable);
    EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: ") + durable)) << log.toStdString();
    const qsizetype notAttempted = messages.indexOf(QStringLiteral("Not attempted 1 tables, as the destination could not be written:"));
    ASSERT_GE(notAttempted, 0) << log.toStdString();
    EXPECT_TRUE(messages.value(notAttempted + 1).contains(QStringLiteral("later"))) << log.toStdString();

    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST_F(FullDestinationTest, StopsAtTheTwoGigabyteLimitWithEveryRowAccountedFor)
{
    QM_REQUIRE_ORACLE();
    // Rows are committed in batches of 1000: more than a batch fits, not all rows do.
    constexpr int BlobRows = 2000;
    constexpr qint64 PageSize = 4096;
    const QString sourceDb = Path(QStringLiteral("source.db"));
    SqliteSource source(sourceDb);
    source.Exec("create table big (id integer primary key, data blob);\n"
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                + QByteArray::number(BlobRows) + ") insert into big select i, randomblob(3000) from n;\n"
                "create table later (id integer primary key, note text);\ninsert into later values (1, 'x');\n");
    // 1600 pages of room below 2 GiB: the tables' definitions and about as many rows, a page each.
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    constexpr qint64 Limit = qint64(1) << 31;
    MakeNearlyFull(target, Limit, 1600);
    SessionFile session(QStringLiteral("TableSetToTableSet"), sourceDb, target);
    session.Set(QStringLiteral("SelectedItems"), QStringLiteral("big,later"))
        .Set(QStringLiteral("LoadType"), QStringLiteral("Append"))
        .Set(QStringLiteral("TableMaps"), QStringLiteral("-1;big;To Be Created|-1;later;To Be Created"));

    const QString log = RunSession(WriteFile(QStringLiteral("full.ula"), session.Text()));

    const QStringList messages = Messages(log);
    EXPECT_EQ(messages.count(QStringLiteral("Convert Failed")), 1) << log.toStdString();
    EXPECT_EQ(messages.filter(QStringLiteral("table \"big\": the Access file would exceed its 2 GB limit")).count(), 1)
        << "the cause, once: " << log.toStdString();
    const QList<int> note = DurableRowsNote(messages, BlobRows);
    ASSERT_EQ(note.size(), 2) << log.toStdString();
    // The batch that did not fit is undone: its rows are named as not converted.
    const int durable = note[0];
    EXPECT_EQ(durable, 1000);
    EXPECT_EQ(note[1], durable + 1);
    EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: ") + QString::number(durable))) << log.toStdString();
    const qsizetype notAttempted = messages.indexOf(QStringLiteral("Not attempted 1 tables, as the destination could not be written:"));
    ASSERT_GE(notAttempted, 0) << log.toStdString();
    EXPECT_TRUE(messages.value(notAttempted + 1).contains(QStringLiteral("later"))) << log.toStdString();

    EXPECT_LE(QFileInfo(target).size(), Limit - PageSize);
    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
    // The independent reader finds exactly the rows the log counts, byte for byte.
    QStringList expected;
    for (const QVariantList &row : source.Rows(QStringLiteral("select id, data from big where id <= %1").arg(durable)))
        expected.append(AccessOracle::SourceText(row.at(0), QString()) + u'|' + AccessOracle::SourceText(row.at(1), QString()));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("big")), expected);
}
