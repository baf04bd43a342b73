// The row window of a session (first row and row count): only the rows inside it are written,
// and a window that starts past the last row fails the item with its own message.
#include "AccessOracle.h"
#include "PeopleTable.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

namespace {

class RowWindowTest : public QuillmoorRunTest
{
protected:
    void SetUp() override
    {
        QuillmoorRunTest::SetUp();
        sourceDb = Path(QStringLiteral("source.db"));
        SqliteSource(sourceDb).Exec(PeopleTable::SourceSql(QStringLiteral("people")));
    }

    // Runs the people table with the window that skips Skip rows and takes Count; returns the
    // log and leaves the target in target.
    QString RunWindow(int Skip, int Count)
    {
        target = CreateAccessFile(QStringLiteral("window-%1-%2.mdb").arg(Skip).arg(Count));
        RunDestSql(sourceDb, target, PeopleTable::TargetSql(QStringLiteral("people")));
        SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
        session.Set(QStringLiteral("Columns"), PeopleTable::Columns())
            .Set(QStringLiteral("SourceTable"), QStringLiteral("people"))
            .Set(QStringLiteral("DestTable"), QStringLiteral("people"))
            .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
            .Set(QStringLiteral("DestFields"), PeopleTable::DestFields())
            .Set(QStringLiteral("LoadRowsType"), QStringLiteral("Part"))
            .Set(QStringLiteral("LoadRows"), QString::number(Count))
            .Set(QStringLiteral("SkipRows"), QString::number(Skip));
        return RunSession(WriteFile(QStringLiteral("window.uld"), session.Text()));
    }

    QString sourceDb;
    QString target;
};

} // namespace

TEST_F(RowWindowTest, WritesOnlyTheRowsInsideTheWindow)
{
    QM_REQUIRE_ORACLE();
    const int total = PeopleTable::Rows().count();
    const struct {
        int skip;
        int count;
    } windows[] = {{0, 2}, {1, 3}, {3, 10}, {total - 1, 1}};
    for (const auto &w : windows) {
        SCOPED_TRACE(QStringLiteral("skip %1, count %2").arg(w.skip).arg(w.count).toStdString());
        const QString log = RunWindow(w.skip, w.count);
        // Source rows are numbered from 1 in table order, which is id order here.
        const auto inside = [&](const Person &p) { return p.id > w.skip && p.id <= w.skip + w.count; };
        const QStringList expected = PeopleTable::ExpectedRows(inside);
        EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("people")), expected);
        EXPECT_TRUE(Messages(log).contains(QStringLiteral("Total Convert Records: ") + QString::number(expected.count())))
            << log.toStdString();
    }
}

TEST_F(RowWindowTest, AWindowPastTheLastRowFailsTheItem)
{
    QM_REQUIRE_ORACLE();
    const int total = PeopleTable::Rows().count();
    const QStringList messages = Messages(RunWindow(total, 1));
    const QString refusal = QStringLiteral("Error: Skip rows (%1) >= Total rows (%1)").arg(total);
    const qsizetype failed = messages.indexOf(QStringLiteral("Convert Failed"));
    ASSERT_GE(failed, 0) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.mid(failed, 3), QStringList({QStringLiteral("Convert Failed"),
                                                    QStringLiteral("ConvertSessionExecutor.Convert GridDataConverter.Execute Exception"),
                                                    refusal}));
    EXPECT_TRUE(AccessOracle::Rows(target, QStringLiteral("people")).isEmpty());
}
