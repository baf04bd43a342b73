// A destination that cannot take every row: the run stops the item at the first failure to
// write, says why once, counts only the rows that are in the file, names the rows that are not,
// and writes no later item into the full file. The full disk is a file size limit of the
// program's process (RLIMIT_FSIZE), which stands for a full disk and for Access's 2 GB limit
// alike: either way the writer's next write or commit fails.
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int Rows = 3000;

class FullDestinationTest : public QuillmoorRunTest
{
protected:
    // The rows of an item in the target, by the engine's own tool (which plays back what the
    // failed writer left in its journal, as any later opening does).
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
    const QRegularExpression inFile(QStringLiteral("Rows of this item in the destination: (\\d+)\\. Not converted: source row (\\d+) "
                                                   "and every row after it \\(up to row %1\\)\\.").arg(Rows));
    const QStringList notes = messages.filter(inFile);
    ASSERT_EQ(notes.count(), 1) << log.toStdString();
    const QRegularExpressionMatch match = inFile.match(notes.first());
    const QString durable = match.captured(1);
    EXPECT_LT(durable.toInt(), Rows);
    // Every row before the first one not converted is in the file, and none after it.
    EXPECT_EQ(match.captured(2).toInt(), durable.toInt() + 1);
    EXPECT_EQ(Count(target, QStringLiteral("big")), durable);
    EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: ") + durable)) << log.toStdString();
    const qsizetype notAttempted = messages.indexOf(QStringLiteral("Not attempted 1 tables, as the destination could not be written:"));
    ASSERT_GE(notAttempted, 0) << log.toStdString();
    EXPECT_TRUE(messages.value(notAttempted + 1).contains(QStringLiteral("later"))) << log.toStdString();

    const testcmd::CommandRun check = CheckAccessFile(target);
    EXPECT_EQ(check.exitCode, 0) << check.out;
}
