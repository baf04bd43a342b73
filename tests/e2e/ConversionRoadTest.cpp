// The conversion road under bad sources, bad names, bad session files and a bad machine: a
// failure is reported as one and never loses rows without a word.
#include "AccessOracle.h"
#include "QuillmoorRunTest.h"
#include "SessionFile.h"
#include "SqliteSource.h"

#include <QFileInfo>

namespace {

class ConversionRoadTest : public QuillmoorRunTest
{
protected:
    void SetUp() override
    {
        QuillmoorRunTest::SetUp();
        sourceDb = Path(QStringLiteral("source.db"));
        badFolder = Path(QStringLiteral("Documents/Quillmoor"));
    }

    void MakeSource(const QByteArray &Sql) { SqliteSource(sourceDb).Exec(Sql); }

    // A new Access file, prepared by Sql when it is given.
    void MakeTarget(const QByteArray &Sql)
    {
        target = CreateAccessFile(QStringLiteral("target.mdb"));
        if (!Sql.isEmpty())
            RunDestSql(sourceDb, target, Sql);
    }

    // The answer of one statement on the target, by the engine's own tool, one line a row
    // without the header.
    QStringList Query(const QString &Sql) const
    {
        const testcmd::CommandRun run = testcmd::runCommand(
            testcmd::shellQuoted(QM_BINARY_DIR "/accessdb/accessdb") + " sql " + testcmd::shellQuoted(target.toStdString())
            + " " + testcmd::shellQuoted(Sql.toStdString()));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        QStringList lines = QString::fromStdString(run.out).split(u'\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();
        for (QString &line : lines)
            line = line.trimmed();
        return lines;
    }

    // A "similar tables into one table" session from the source tables Items (as the session
    // file lists them) into the table notes (id integer, name text).
    QString RunIntoNotes(const QString &Items, const QString &Extra = QString())
    {
        SessionFile session(QStringLiteral("TableSetToTable"), sourceDb, target);
        session.Set(QStringLiteral("SelectedItems"), Items)
            .Set(QStringLiteral("Columns"), QStringLiteral("1|2"))
            .Set(QStringLiteral("DestTable"), QStringLiteral("notes"))
            .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
            .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;VARCHAR;;"))
            .Set(QStringLiteral("ErrorsToAllow"), QStringLiteral("0"));
        if (!Extra.isEmpty())
            session.Set(Extra.section(u'=', 0, 0), Extra.section(u'=', 1));
        return RunSession(WriteFile(QStringLiteral("notes.uls"), session.Text()));
    }

    static const QByteArray NotesTable;

    QString sourceDb;
    QString target;
    QString badFolder;
};

const QByteArray ConversionRoadTest::NotesTable = "create table notes (id integer not null, name varchar(50));";

QByteArray Table(const QByteArray &Name, const QList<QPair<QByteArray, QByteArray>> &Rows)
{
    QByteArray sql = "create table \"" + Name + "\" (id text, name text);\n";
    for (const auto &row : Rows)
        sql += "insert into \"" + Name + "\" values ('" + row.first + "', '" + row.second + "');\n";
    return sql;
}

} // namespace

// Issue 19, fault 1: a source that fails to count or to read fails its item, and a Replace
// that fails leaves the table's earlier rows.
TEST_F(ConversionRoadTest, ASourceThatFailsToReadFailsTheItemAndReplaceKeepsTheOldRows)
{
    QByteArray sql = "create table t (id integer primary key, name text);\n"
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                     "insert into t select i, printf('%0200d', i) from n;\n";
    MakeSource(sql);
    // A copy whose leaf pages in the middle hold garbage where the rows' bytes are: the count
    // reads the page headers only and succeeds, reading the rows fails part way.
    const QString damaged = Path(QStringLiteral("damaged.db"));
    {
        QByteArray bytes = ReadFile(sourceDb);
        const int pageSize = 4096;
        const int pages = bytes.size() / pageSize;
        ASSERT_GT(pages, 20);
        for (int page = pages / 2; page < pages / 2 + 3; ++page)
            for (int i = pageSize - 2000; i < pageSize; ++i)
                bytes[page * pageSize + i] = char(0xFF);
        WriteFile(QStringLiteral("damaged.db"), bytes);
    }
    MakeTarget("create table t (id integer not null, name memo);\n"
               "insert into t values (-1, 'old one');\ninsert into t values (-2, 'old two');");

    struct Case
    {
        const char *name;
        QString source;
        QString query; // empty: the table t
        QString cause;
    };
    const QList<Case> cases{
        {"damaged page", damaged, QString(), QStringLiteral("malformed")},
        {"pragma as a query", sourceDb, QStringLiteral("pragma table_info(t)"), QStringLiteral("Can not count the rows of the source")},
        {"unterminated comment", sourceDb, QStringLiteral("select id, name from t /* unterminated"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionFile session(c.query.isEmpty() ? QStringLiteral("TableToTable") : QStringLiteral("QueryToTable"), c.source,
                            target);
        session.Set(QStringLiteral("Columns"), QStringLiteral("1|2"))
            .Set(c.query.isEmpty() ? QStringLiteral("SourceTable") : QStringLiteral("Sql"),
                 c.query.isEmpty() ? QStringLiteral("t") : c.query)
            .Set(QStringLiteral("DestTable"), QStringLiteral("t"))
            .Set(QStringLiteral("LoadType"), QStringLiteral("1"))
            .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;LONGCHAR;;"));
        const QString log = RunSession(WriteFile(QStringLiteral("t.") + (c.query.isEmpty() ? "uld" : "ulq"), session.Text()));
        const QStringList messages = Messages(log);
        EXPECT_EQ(messages.count(QStringLiteral("Convert Failed")), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(c.cause)) << log.toStdString();
        EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: 0"))) << log.toStdString();
        EXPECT_EQ(Query(QStringLiteral("select id from t order by id")), (QStringList{"-2", "-1"}));
    }
}

// Issue 19, faults 3 and 4: bad file names come from table names made safe, stay in their
// folder and are one per item.
TEST_F(ConversionRoadTest, BadFilesStayInTheirFolderAndApart)
{
    MakeSource(Table("../../victim", {{"1", "a"}}) + Table("x/b", {{"x1", "from x/b"}, {"2", "b"}})
               + Table("b", {{"b1", "from b"}}) + Table("y/b", {{"y1", "from y/b"}}) + Table("x_b", {{"z1", "from x_b"}}));
    MakeTarget(NotesTable);
    const QString victim = WriteFile(QStringLiteral("victim_bad.csv"), "keep me");

    const QString log = RunIntoNotes(QStringLiteral("\"../../victim\",\"x/b\",b,\"y/b\",x_b"));

    EXPECT_EQ(ReadFile(victim), QByteArray("keep me")) << "a clean run of ../../victim removed a file outside its folder";
    const QStringList expected{"b_bad.csv", "x_b-2_bad.csv", "x_b_bad.csv", "y_b_bad.csv"};
    QStringList files = QDir(badFolder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, expected) << log.toStdString();
    QStringList held;
    for (const QString &file : files)
        held.append(QString::fromUtf8(ReadFile(badFolder + u'/' + file)).section(u',', 1).trimmed());
    EXPECT_EQ(held, (QStringList{"\"from b\"", "\"from x_b\"", "\"from x/b\"", "\"from y/b\""}));
    EXPECT_EQ(Query(QStringLiteral("select id from notes order by id")), (QStringList{"1", "2"}));
}

// Issue 19, fault 5: rejected rows that cannot be written to the bad file fail the item, and
// the log says where they could not go.
TEST_F(ConversionRoadTest, AnUnwritableBadFileFolderFailsTheItem)
{
    MakeSource(Table("raw", {{"1", "a"}, {"x", "refused"}, {"3", "c"}}));
    MakeTarget(NotesTable);
    QDir().mkpath(Path(QStringLiteral("Documents")));
    WriteFile(QStringLiteral("Documents/Quillmoor"), "a file where the folder should be");

    const QString log = RunIntoNotes(QStringLiteral("raw"));

    const QStringList messages = Messages(log);
    EXPECT_EQ(messages.count(QStringLiteral("Convert Failed")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("1 rejected rows could not be written to the bad file ") + badFolder
                             + QStringLiteral("/raw_bad.csv")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Value: x"))) << "the refused row is named in the log";
}

// Issue 19, fault 6: a table whose name starts with a blank is read under its own name, and
// a failing item does not stop the others.
TEST_F(ConversionRoadTest, NamesAreUsedAsTheyAreAndAFailingItemDoesNotStopTheOthers)
{
    MakeSource(Table(" lead", {{"1", "lead"}}) + Table("last", {{"3", "last"}}));
    MakeTarget(NotesTable);
    // "missing" is not in the source: its item fails.
    const QString log = RunIntoNotes(QStringLiteral("\" lead\",missing,last"));
    const QStringList messages = Messages(log);
    EXPECT_TRUE(messages.contains(QStringLiteral("End Convert"))) << log.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: 2"))) << log.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Failed (partly) 1 tables"))) << log.toStdString();
    EXPECT_EQ(Query(QStringLiteral("select id from notes order by id")), (QStringList{"1", "3"}));
}

// Issue 19, faults 7 and 8: a file that is no session of this program, or one whose load type
// its kind does not define, is refused by name; the forms stored files use still run.
TEST_F(ConversionRoadTest, InvalidSessionFilesAreRefusedWithWhatIsWrong)
{
    MakeSource(Table("raw", {{"1", "a"}}));
    MakeTarget(NotesTable);
    const auto single = [&](const QString &LoadType) {
        return SessionFile(QStringLiteral("TableToTable"), sourceDb, target)
            .Set(QStringLiteral("Columns"), QStringLiteral("1|2"))
            .Set(QStringLiteral("SourceTable"), QStringLiteral("raw"))
            .Set(QStringLiteral("DestTable"), QStringLiteral("notes"))
            .Set(QStringLiteral("LoadType"), LoadType)
            .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;VARCHAR;;"))
            .Text();
    };
    const auto tables = [&](const QString &Items, const QString &LoadType) {
        return SessionFile(QStringLiteral("TableSetToTableSet"), sourceDb, target)
            .Set(QStringLiteral("SelectedItems"), Items)
            .Set(QStringLiteral("LoadType"), LoadType)
            .Text();
    };
    QByteArray noise(600, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    struct Case
    {
        const char *name;
        const char *file;
        QByteArray text;
        QString problem; // empty: the session runs
    };
    const QList<Case> cases{
        {"random bytes", "noise.uld", noise, QStringLiteral("it has no [Load] section")},
        {"bogus kind", "bogus.uld", QByteArray(single(QStringLiteral("0"))).replace("ConvertType=TableToTable", "ConvertType=Bogus"),
         QStringLiteral("ConvertType \"Bogus\" is not a convert type")},
        {"no items", "empty.ula", tables(QString(), QStringLiteral("Append")), QStringLiteral("it names nothing to convert")},
        {"word in a table session", "word.uld", single(QStringLiteral("Replace")), QStringLiteral("LoadType \"Replace\" is not a load type")},
        {"misspelt", "apend.ula", tables(QStringLiteral("raw"), QStringLiteral("Apend")), QStringLiteral("LoadType \"Apend\" is not a load type")},
        {"number 2", "two.ula", tables(QStringLiteral("raw"), QStringLiteral("2")), QStringLiteral("LoadType \"2\" is not a load type")},
        {"number 99", "ninety-nine.uld", single(QStringLiteral("99")), QStringLiteral("LoadType \"99\" is not a load type")},
        {"older form 1 is Append", "older.ula", tables(QStringLiteral("raw"), QStringLiteral("1")), QString()},
        {"integer 1 is Replace", "replace.uld", single(QStringLiteral("1")), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteFile(QLatin1String(c.file), c.text);
        // Logged on from arguments: a file without logon sections reaches the session check.
        const QString log = Run({QStringLiteral("session=") + file, QStringLiteral("sqlite_database=") + sourceDb,
                                 QStringLiteral("access_database=") + target});
        const QStringList messages = Messages(log);
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(messages.contains(QStringLiteral("End Convert"))) << log.toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("invalid session file"))) << log.toStdString();
            continue;
        }
        EXPECT_FALSE(messages.contains(QStringLiteral("Start Convert"))) << log.toStdString();
        EXPECT_EQ(messages.filter(QStringLiteral("[error]\tinvalid session file: ") + file + QStringLiteral(": ") + c.problem).count(), 1)
            << log.toStdString();
    }
}

// Issue 19, fault 9: a log file that cannot be written is said on standard error, and the run
// goes on logging there.
TEST_F(ConversionRoadTest, AnUnwritableLogFileIsReportedOnStandardError)
{
    MakeSource(Table("raw", {{"1", "a"}, {"2", "b"}}));
    MakeTarget(NotesTable);
    SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
    session.Set(QStringLiteral("Columns"), QStringLiteral("1|2"))
        .Set(QStringLiteral("SourceTable"), QStringLiteral("raw"))
        .Set(QStringLiteral("DestTable"), QStringLiteral("notes"))
        .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
        .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;VARCHAR;;"));
    const QString sessionFile = WriteFile(QStringLiteral("raw.uld"), session.Text());
    const QString missing = Path(QStringLiteral("no-such-folder/run.log"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), Path(QStringLiteral("Documents")));
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QM_BINARY_DIR "/src/quillmoor"),
                  {QStringLiteral("logfile=") + missing, QStringLiteral("session=") + sessionFile});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Cannot write the log file \"") + missing + QStringLiteral("\""))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("] Total Convert Records: 2\n"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("] End Convert\n"))) << err.toStdString();
    EXPECT_EQ(Query(QStringLiteral("select count(*) from notes")), QStringList{"2"});
}

// Issue 19, fault 10: a refused value cannot forge log lines: its control characters are
// escaped.
TEST_F(ConversionRoadTest, ControlCharactersOfLoggedValuesAreEscaped)
{
    const QByteArray forged = "x' || char(13, 10) || '[2026-01-01 00:00:00:000] [info]' || char(9) || 'Total Convert Records: 999999";
    MakeSource(Table("raw", {{"1", "a"}, {forged, "b"}}));
    MakeTarget(NotesTable);
    const QString log = RunIntoNotes(QStringLiteral("raw"));
    EXPECT_FALSE(log.contains(QStringLiteral("\n[2026-01-01 00:00:00:000]"))) << log.toStdString();
    EXPECT_FALSE(Messages(log).contains(QStringLiteral("[info]\tTotal Convert Records: 999999"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Value: x\\r\\n[2026-01-01 00:00:00:000] [info]\\tTotal Convert Records: 999999")))
        << log.toStdString();
}

// Issue 19, fault 11: text whose bytes are not UTF-8 is refused with its bytes named, never
// decoded into U+FFFD; a BLOB kept in a text column and valid text (a genuine U+FFFD too)
// convert exactly.
TEST_F(ConversionRoadTest, TextThatIsNotUtf8IsRefusedAndBlobsInTextColumnsStayExact)
{
    QM_REQUIRE_ORACLE();
    MakeSource("create table t (id integer, name text, data text);\n"
               "insert into t values (1, 'plain', X'00FF10');\n"
               "insert into t values (2, cast(X'61FF62' as text), X'02');\n"
               "insert into t values (3, 'h' || char(233) || 'llo ' || char(65533), X'03');\n"
               "insert into t values (4, 'date', cast(X'C328' as text));\n");
    MakeTarget("create table t (id integer, name memo, data longbinary);");
    SessionFile session(QStringLiteral("TableToTable"), sourceDb, target);
    session.Set(QStringLiteral("Columns"), QStringLiteral("1|2|3"))
        .Set(QStringLiteral("SourceTable"), QStringLiteral("t"))
        .Set(QStringLiteral("DestTable"), QStringLiteral("t"))
        .Set(QStringLiteral("LoadType"), QStringLiteral("0"))
        .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;LONGCHAR;;|data;LONGBINARY;;"));

    const QString log = RunSession(WriteFile(QStringLiteral("t.uld"), session.Text()));

    const QStringList messages = Messages(log);
    EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: 2"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Column 1 [name] holds text that is not valid UTF-8 (bytes: 61 ff 62)")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Column 2 [data] holds text that is not valid UTF-8 (bytes: c3 28)")))
        << log.toStdString();
    EXPECT_EQ(AccessOracle::Rows(target, QStringLiteral("t")),
              (QStringList{QStringLiteral("1|plain|00FF10"), QStringLiteral("3|h\u00e9llo \ufffd|03")}));
    const QStringList badRows = QString::fromUtf8(ReadFile(badFolder + QStringLiteral("/t_bad.csv")))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                    .filter(QRegularExpression(QStringLiteral("^(\uFEFF)?\"[24]\"")));
    EXPECT_EQ(badRows.size(), 2) << "the refused rows are in the bad file";
}
