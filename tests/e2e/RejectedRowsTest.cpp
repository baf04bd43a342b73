// Rows the destination refuses: they are counted and logged, written to the bad file in its
// fixed layout, and the error limit ends the run after one failure more than it allows.
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

#include <QFileInfo>

#include <optional>

namespace {

struct RawRow
{
    const char *id; // text; a value that is no number is refused by the integer column
    const char *name;
    const char *note; // null: NULL
    bool Refused() const { return QByteArray(id).toInt() == 0; }
};

const RawRow Raw[] = {
    {"1", "a", "n1"},
    {"x2", "say \"hi\"", "line1\r\nline2"},
    {"x3", "c, d", nullptr},
    {"x4", "d", "n4"},
    {"5", "e", "n5"},
    {"x6", "f", "n6"},
    {"7", "g", "n7"},
};

// What a run with the error limit Allowed (0: none) does: the rows it writes and refuses, and
// whether the limit ended it. The limit is tested before each row: one failure more than
// allowed stops the run.
struct Outcome
{
    QList<RawRow> written;
    QList<RawRow> refused;
    bool stopped = false;
};

Outcome Expect(int Allowed)
{
    Outcome outcome;
    for (const RawRow &row : Raw) {
        if (Allowed > 0 && outcome.refused.count() > Allowed) {
            outcome.stopped = true;
            break;
        }
        (row.Refused() ? outcome.refused : outcome.written).append(row);
    }
    return outcome;
}

// A value as the bad file holds it: quoted, inner quotes doubled, CR a blank, LF dropped.
QByteArray BadFileValue(const char *Text)
{
    QByteArray value(Text ? Text : "");
    value.replace('"', "\"\"").replace('\r', ' ').replace("\n", "");
    return '"' + value + '"';
}

class RejectedRowsTest : public QuillmoorRunTest
{
protected:
    void SetUp() override
    {
        QuillmoorRunTest::SetUp();
        sourceDb = Path(QStringLiteral("source.db"));
        QByteArray sql = "create table raw (id text, name text, note text);\n";
        for (const RawRow &row : Raw) {
            QByteArray note = row.note ? "'" + QByteArray(row.note) + "'" : QByteArray("null");
            note.replace("\r\n", "' || char(13, 10) || '");
            sql += "insert into raw values ('" + QByteArray(row.id) + "', '" + row.name + "', " + note + ");\n";
        }
        SqliteSource(sourceDb).Exec(sql);
        badFile = Path(QStringLiteral("Documents/Quillmoor/raw_bad.csv"));
    }

    // Converts raw into a new notes table with the error limit Allowed and, when given, a row
    // window of the first Count rows; returns the log.
    QString RunRaw(int Allowed, std::optional<int> Count = std::nullopt)
    {
        target = CreateAccessFile(QStringLiteral("notes-%1-%2.mdb").arg(Allowed).arg(Count.value_or(0)));
        RunDestSql(sourceDb, target, "create table notes (id integer not null, name varchar(50), note memo);");
        SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
        session.Set(QStringLiteral("Columns"), QStringLiteral("1|2|3"))
            .Set(QStringLiteral("SourceTable"), QStringLiteral("raw"))
            .Set(QStringLiteral("DestTable"), QStringLiteral("notes"))
            .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
            .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;VARCHAR;;|note;LONGCHAR;;"))
            .Set(QStringLiteral("LoadRowsType"), Count ? QStringLiteral("Part") : QStringLiteral("All"))
            .Set(QStringLiteral("LoadRows"), QString::number(Count.value_or(0)))
            .Set(QStringLiteral("SkipRows"), QStringLiteral("0"))
            .Set(QStringLiteral("ErrorsToAllow"), QString::number(Allowed));
        return RunSession(WriteFile(QStringLiteral("raw.uld"), session.Text()));
    }

    QString sourceDb;
    QString target;
    QString badFile;
};

} // namespace

TEST_F(RejectedRowsTest, TheErrorLimitEndsTheRunOneFailureAfterItsValue)
{
    QM_REQUIRE_ORACLE();
    for (int allowed : {0, 2, 3, 4}) {
        SCOPED_TRACE(allowed);
        const Outcome outcome = Expect(allowed);
        const QString log = RunRaw(allowed);
        const QStringList messages = Messages(log);

        QStringList written;
        for (const RawRow &row : outcome.written)
            written.append(QStringList{QLatin1String(row.id), QString::fromUtf8(row.name), QString::fromUtf8(row.note)}.join(u'|'));
        std::sort(written.begin(), written.end());
        EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("notes")), written);

        const QString limit = QStringLiteral("Maxinum error count (%1) exceeded. ").arg(allowed);
        EXPECT_EQ(log.contains(limit), outcome.stopped) << log.toStdString();
        // Rows refused within the limit are named in the log and the bad file; a run the limit
        // ended did not convert what it was asked to.
        EXPECT_EQ(lastExitCode, outcome.stopped ? 1 : 0);
        const QRegularExpression endLine(QStringLiteral("^\\d+ records    Elapsed: \\d\\d:\\d\\d:\\d\\d\\.  %1 rows can not convert\\.$")
                                             .arg(outcome.refused.count()));
        EXPECT_EQ(messages.filter(endLine).count(), 1) << log.toStdString();
        // The first refusal names its row (counted from 1), column, field and value.
        EXPECT_FALSE(messages.filter(QRegularExpression(QStringLiteral("^Set Value Error, at  Row 2, Col: 0 \\[id\\], Value: x2\\r?\\n"))).isEmpty())
            << log.toStdString();
        EXPECT_FALSE(messages.filter(QStringLiteral("Please see the Bad File: ") + badFile + QStringLiteral(".")).isEmpty())
            << log.toStdString();
    }
}

TEST_F(RejectedRowsTest, TheBadFileHoldsEveryRefusedRowInItsLayout)
{
    QM_REQUIRE_ORACLE();
    RunRaw(0);
    QByteArray expected = "\xEF\xBB\xBF";
    for (const RawRow &row : Expect(0).refused)
        expected += BadFileValue(row.id) + ',' + BadFileValue(row.name) + ',' + BadFileValue(row.note) + "\r\n";
    EXPECT_EQ(ReadFile(badFile), expected);

    // A later run that refuses nothing removes the bad file of the earlier one.
    const QString log = RunRaw(0, 1);
    EXPECT_TRUE(Messages(log).contains(QStringLiteral("Total Convert Records: 1"))) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(badFile));
}
