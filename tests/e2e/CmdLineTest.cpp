// The silent command-line runner, started as the real program: what its log file says.
#include "AccessOracle.h"
#include "PeopleTable.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"
#include "TestPaths.h"

namespace {

// Runs the real program through QuillmoorRunTest. Every test gets its own empty SQLite source that
// it can fill before running.
class CmdLineTest : public QuillmoorRunTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first because Path and WriteFile work inside the folder it prepares.
        QuillmoorRunTest::SetUp();
        sourceDb = Path(QStringLiteral("source.db"));
        // An empty file is a valid, empty SQLite database.
        WriteFile(QStringLiteral("source.db"), QByteArray());
    }

    // Absolute path of the source database, used in sqlite_database= arguments and in session
    // files.
    QString sourceDb;
};

} // namespace

// The list names a.uld, which is never written. The run must stop at the missing logon before any
// listed session is read.
TEST_F(CmdLineTest, WorkspaceWithoutAnyLogonIsRefused)
{
    const QString list = WriteFile(QStringLiteral("list.txt"), "a.uld\r\n");
    const QString log = Run({QStringLiteral("workspace=") + list});
    EXPECT_TRUE(log.contains(QStringLiteral("Can not logon Source DB, no cmd params, no ini values."))) << log.toStdString();
}

// QM_REQUIRE_FIXTURES skips the test when the Access fixtures are absent.
TEST_F(CmdLineTest, SessionFileProblemsAreLogged)
{
    QM_REQUIRE_FIXTURES();
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    ASSERT_TRUE(QFile::copy(testpaths::fixturesDir() + QStringLiteral("/access/empty.mdb"), target));
    // QFile::copy keeps the source file's permissions, so the copy is made writable for the owner
    // before the program opens it.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    // A file with an upper-case extension and only a ConvertType line must still be reached and
    // refused as an invalid session. A path that does not exist gets its own "not exists" message
    // instead.
    const QString upper = WriteFile(QStringLiteral("s.ULD"), "[Load]\r\nConvertType=TableToTable\r\n");
    struct Case {
        QString session;
        QString expected;
    };
    const QList<Case> cases{
        {upper, QStringLiteral("invalid session file: ") + upper},
        {dir.filePath(QStringLiteral("missing.uld")),
         QStringLiteral("session file: ") + dir.filePath(QStringLiteral("missing.uld")) + QStringLiteral(" not exists.")},
    };
    // Each case passes the logon as arguments, so the run gets past logon and reaches the session
    // file check.
    for (const Case &c : cases) {
        const QString log = Run({QStringLiteral("session=") + c.session,
                                 QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + target});
        EXPECT_TRUE(log.contains(c.expected)) << log.toStdString();
    }
}

TEST_F(CmdLineTest, SqlScriptRunsOnTheChosenDatabase)
{
    QM_REQUIRE_FIXTURES();
    // Each test copies the fixture to its own target, so runs never change the fixture.
    const QString target = dir.filePath(QStringLiteral("target.mdb"));
    ASSERT_TRUE(QFile::copy(testpaths::fixturesDir() + QStringLiteral("/access/empty.mdb"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    const QString good = WriteFile(QStringLiteral("good.sql"), "create table made_here (a integer);");
    // Both scripts have the same text; only the argument name, sql= or source_sql=, chooses which
    // database runs it.
    const QString bad = WriteFile(QStringLiteral("bad.sql"), "create table made_here (a integer);");
    const QStringList logon{QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + target};

    // The first run must log both the start and end markers and no exception line.
    const QString first = Run(QStringList{QStringLiteral("sql=") + good} + logon);
    EXPECT_TRUE(first.contains(QStringLiteral("start execute sql."))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("end execute sql."))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("exception: "))) << first.toStdString();

    // The same table again on the source: the database's refusal is logged, the run still ends.
    const QString second = Run(QStringList{QStringLiteral("source_sql=") + bad} + logon);
    EXPECT_TRUE(second.contains(QStringLiteral("exception: "))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("end execute sql."))) << second.toStdString();
}

// A workspace runs its sessions one after the other on the connections the session argument's
// logon sections opened; a line naming no file is attempted and logged like any other.
TEST_F(CmdLineTest, WorkspaceRunsEveryListedSessionOnOneLogon)
{
    QM_REQUIRE_ORACLE();
    // Two source tables of the same shape, with matching tables made on the target, so both
    // sessions differ only in their table names.
    SqliteSource(sourceDb).Exec(PeopleTable::SourceSql(QStringLiteral("people"))
                                + PeopleTable::SourceSql(QStringLiteral("people2")));
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    RunDestSql(sourceDb, target, PeopleTable::TargetSql(QStringLiteral("people")) + PeopleTable::TargetSql(QStringLiteral("people2")));
    QStringList sessions;
    // One session file per table, written next to the list so the list can name them by path.
    for (const QString &table : {QStringLiteral("people"), QStringLiteral("people2")}) {
        SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
        session.Set(QStringLiteral("Columns"), PeopleTable::Columns())
            .Set(QStringLiteral("SourceTable"), table)
            .Set(QStringLiteral("DestTable"), table)
            .Set(QStringLiteral("DestFields"), PeopleTable::DestFields());
        sessions.append(WriteFile(table + QStringLiteral(".uld"), session.Text()));
    }
    // This path is listed but never written.
    const QString missing = Path(QStringLiteral("missing.uld"));
    // Sessions are joined by CRLF, and the missing path comes last with no line end, so the last
    // line must still be read.
    const QString list = WriteFile(QStringLiteral("list.txt"), (sessions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + missing).toUtf8());

    // The first session file supplies the logon sections that the whole workspace reuses.
    const QStringList messages = Messages(Run({QStringLiteral("workspace=") + list, QStringLiteral("session=") + sessions.first()}));

    // The first message names the list file. Exactly two conversions end, one per existing
    // session, because the missing file is logged as an error and does not stop the run.
    EXPECT_EQ(messages.value(0), QStringLiteral("[info]\t") + list);
    EXPECT_EQ(messages.filter(QStringLiteral("End Convert")).size(), 2) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("[error]\tsession file: ") + missing + QStringLiteral(" not exists.")))
        << messages.join(u'\n').toStdString();
    // An independent reader must find every expected row in both tables.
    for (const QString &table : {QStringLiteral("people"), QStringLiteral("people2")})
        EXPECT_EQ(AccessOracle::Rows(target, table), PeopleTable::ExpectedRows()) << table.toStdString();
}

// What a batch file or scheduled task sees: exit 1 for any failure, and without logfile= the
// reason on standard error; a run that did everything exits 0 and, without logfile=, says nothing.
TEST_F(CmdLineTest, FailuresGiveExitOneAndTheirMessageOnStandardError)
{
    QM_REQUIRE_ORACLE();
    SqliteSource(sourceDb).Exec(PeopleTable::SourceSql(QStringLiteral("people")));
    const QString target = CreateAccessFile(QStringLiteral("target.mdb"));
    RunDestSql(sourceDb, target, PeopleTable::TargetSql(QStringLiteral("people")));
    const QStringList logon{QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + target};
    // The file holds control bytes and no [Load] section. Given as a bare argument it is ignored
    // for lacking "="; given as session= it is refused as an invalid session.
    const QString garbage = WriteFile(QStringLiteral("bad.ula"), "\x01\x02 not a session");
    // A query the source cannot count: the item fails when it runs.
    SessionFile unreadable(QStringLiteral("QueryToTable"), sourceDb, target);
    unreadable.Set(QStringLiteral("Columns"), PeopleTable::Columns())
        .Set(QStringLiteral("Sql"), QStringLiteral("pragma table_info(people)"))
        .Set(QStringLiteral("DestTable"), QStringLiteral("people"))
        .Set(QStringLiteral("DestFields"), PeopleTable::DestFields());
    const QString failingItem = WriteFile(QStringLiteral("failing.ulq"), unreadable.Text());
    const QString badSql = WriteFile(QStringLiteral("bad.sql"), "create table people (a integer);");

    struct Case {
        QStringList arguments;
        QString expected;
    };
    const QList<Case> cases{
        {{garbage}, QStringLiteral("Ignored argument \"") + garbage + QStringLiteral("\": arguments are name=value pairs")},
        {QStringList{QStringLiteral("session=") + garbage} + logon, QStringLiteral("invalid session file: ") + garbage},
        {{QStringLiteral("sqlite_database=") + sourceDb, QStringLiteral("access_database=") + Path(QStringLiteral("none/x.mdb")),
          QStringLiteral("session=") + failingItem},
         QStringLiteral("x.mdb")},
        {QStringList{QStringLiteral("tables=people,Nope")} + logon, QStringLiteral("the source has no table Nope")},
        {QStringList{QStringLiteral("session=") + failingItem} + logon, QStringLiteral("Convert Failed")},
        {QStringList{QStringLiteral("source_sql=") + badSql} + logon, QStringLiteral("exception: ")},
    };
    // Each failure must exit 1 and put its message on standard error, because no logfile= is
    // given.
    for (const Case &c : cases) {
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.expected)) << c.arguments.join(u' ').toStdString() << "\n" << run.err.toStdString();
    }

    // With a log file the failure is told there, standard error stays quiet.
    const ProgramRun logged = RunProgram(QStringList{QStringLiteral("logfile=") + logFile, QStringLiteral("session=") + failingItem} + logon);
    EXPECT_EQ(logged.exitCode, 1);
    EXPECT_TRUE(logged.err.isEmpty()) << logged.err.toStdString();
    EXPECT_TRUE(ReadFile(logFile).contains("Convert Failed"));

    // Replace loads the same people table again, so the target must still hold exactly the
    // expected rows after a clean run exits 0 silently.
    const ProgramRun good = RunProgram(QStringList{QStringLiteral("tables=people"), QStringLiteral("loadtype=replace")} + logon);
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_TRUE(good.err.isEmpty()) << good.err.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("people")), PeopleTable::ExpectedRows());
}
