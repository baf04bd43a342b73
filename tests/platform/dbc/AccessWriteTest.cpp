// Writing Access files through the Access provider: DDL, parameterised DML and transactions,
// read back through the provider and, for the written files, an independent reader.
#include "QtPrinters.h"
#include "TestPaths.h"

#include "platform/dbc/Connection.h"
#include "platform/dbc/Query.h"
#include "util/Exception.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <accessdb/DatabaseCreator.h>

using namespace dbc;

namespace {

// Each test runs once per file extension given by INSTANTIATE_TEST_SUITE_P below, ".mdb" and
// ".accdb". Each one gets a fresh empty database in its own temporary directory, with m_connection
// already connected to it.
class AccessWriteTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The parameter supplies the extension, so the file is written.mdb or written.accdb.
        m_file = m_dir.filePath(QStringLiteral("written") + QLatin1String(GetParam()));
        // QFile::encodeName converts the path to the local 8-bit file-name encoding expected by
        // the std::string API. The file is created before connect() so the connection opens an
        // existing database.
        accessdb::createDatabase(QFile::encodeName(m_file).toStdString());
        connect(m_connection);
    }

    // Shared by SetUp and by tests that open a second Connection on the same file, to check what
    // actually reached disk after the first one disconnects.
    void connect(Connection &connection) const
    {
        connection.setProviderName(QStringLiteral("Access"));
        connection.setDatabase(m_file);
        connection.connect();
    }

    // Runs one statement that returns no rows and reports its affected-row count. Errors from
    // execute() propagate unchanged, which the EXPECT_THROW checks below rely on.
    static qint64 exec(Connection &connection, const QString &sql)
    {
        Query q(&connection);
        q.setSql(sql);
        q.execute();
        return q.rowsAffected();
    }

    // Every row of a SELECT, each value as text ("<null>" for NULL), fields joined by "|".
    static QStringList rows(Connection &connection, const QString &sql)
    {
        Query q(&connection);
        q.setSql(sql);
        q.open();
        QStringList result;
        // The current row is read before next(), so an empty result gives an empty list, which
        // TransactionsCommitAndRollBack compares to QStringList().
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            result << fields.join(u'|');
        }
        return result;
    }

    // Members are destroyed in reverse order of declaration, so m_connection closes before m_dir
    // deletes the directory holding the file.
    QTemporaryDir m_dir;
    QString m_file;
    Connection m_connection;
};

TEST_P(AccessWriteTest, CreatesTableAndInsertsUpdatesDeletesWithParameters)
{
    // COUNTER numbers rows 1, 2, 3 in insertion order, which the read-back loop checks against its
    // running count.
    exec(m_connection, "CREATE TABLE People (id COUNTER PRIMARY KEY, name TEXT(40) NOT NULL, "
                       "score DOUBLE, active YESNO, born DATETIME, photo LONGBINARY, amount CURRENCY)");

    Query insert(&m_connection);
    insert.setSql("INSERT INTO People (name, score, active, born, photo, amount) "
                  "VALUES (:name, :score, :active, :born, :photo, :amount)");
    // Prepared once and executed three times with new parameter values.
    insert.prepare();
    // score is a QVariant and photo a QByteArray so that a null value can stand for SQL NULL. The
    // rows cover non-ASCII text, a blob holding a zero byte, NULLs and extreme values.
    const struct {
        QString name;
        QVariant score;
        bool active;
        QString born;
        QByteArray photo;
        QString amount;
    } people[] = {
        {"Åsa Öberg", 2.5, true, "1970-01-02 03:04:05", QByteArray("\x00\x01\xFF", 3), "12.3400"},
        {"Bob", QVariant(), false, "2001-12-31 23:59:59", QByteArray(), "-0.5"},
        {"Carol", -1e300, true, "1899-12-30 00:00:00", QByteArray("x"), "922337203685477.5807"},
    };
    for (const auto &p : people) {
        insert.paramByName("name").setAsWideString(p.name);
        // setNull(ftFloat) keeps the parameter typed while it holds NULL.
        if (p.score.isNull())
            insert.paramByName("score").setNull(ftFloat);
        else
            insert.paramByName("score").setAsFloat(p.score.toDouble());
        insert.paramByName("active").setAsBoolean(p.active);
        insert.paramByName("born").setAsString(p.born);
        // QByteArray() is null, QByteArray("x") is not; the explicit length 3 keeps the leading
        // zero byte that a plain C-string constructor would stop at.
        if (p.photo.isNull())
            insert.paramByName("photo").setNull(ftBlob);
        else
            insert.paramByName("photo").setAsBytes(p.photo);
        insert.paramByName("amount").setAsString(p.amount);
        insert.execute();
        // Streaming the name labels which row failed.
        EXPECT_EQ(insert.rowsAffected(), 1) << p.name.toStdString();
    }

    Query read(&m_connection);
    read.setSql("SELECT id, name, score, active, born, photo, amount FROM People ORDER BY id");
    read.open();
    int count = 0;
    for (const auto &p : people) {
        ASSERT_FALSE(read.eof()) << p.name.toStdString();
        ++count;
        EXPECT_EQ(read.field(0).asLargeInt(), count);
        EXPECT_EQ(read.field(1).asString(), p.name);
        EXPECT_EQ(read.field(2).isNull(), p.score.isNull());
        if (!p.score.isNull()) {
            // Exact equality: the double must come back without any loss, including -1e300.
            EXPECT_EQ(read.field(2).asFloat(), p.score.toDouble());
        }
        EXPECT_EQ(read.field(3).asBoolean(), p.active);
        // born goes in as text and is compared as a QDateTime parsed with the same format.
        EXPECT_EQ(read.field(4).asDateTime(), QDateTime::fromString(p.born, "yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(read.field(5).isNull(), p.photo.isNull());
        // For Bob's NULL photo this compares against QByteArray(); Qt treats null and empty arrays
        // as equal.
        EXPECT_EQ(read.field(5).asBytes(), p.photo);
        // Comparing as doubles lets "12.3400" match a value that reads back as, for example,
        // "12.34".
        EXPECT_EQ(read.field(6).asString().toDouble(), p.amount.toDouble());
        read.next();
    }
    // Exactly three rows were written, so the cursor must now be at the end.
    EXPECT_TRUE(read.eof());
    read.close();

    Query update(&m_connection);
    // Åsa and Carol are active, so two rows change.
    update.setSql("UPDATE People SET score = :score WHERE active = :active");
    update.prepare();
    update.paramByName("score").setAsFloat(7);
    update.paramByName("active").setAsBoolean(true);
    update.execute();
    EXPECT_EQ(update.rowsAffected(), 2);
    EXPECT_EQ(exec(m_connection, "DELETE FROM People WHERE name = 'Bob'"), 1);
    // A DELETE that matches nothing reports 0 and does not throw.
    EXPECT_EQ(exec(m_connection, "DELETE FROM People WHERE name = 'Nobody'"), 0);

    // The score of 7 reads back as the text "7" through asString.
    const QStringList expected{"1|Åsa Öberg|7", "3|Carol|7"};
    EXPECT_EQ(rows(m_connection, "SELECT id, name, score FROM People ORDER BY id"), expected);
    // The changes are in the file itself, for another connection.
    m_connection.disconnect();
    // A new connection opened after the disconnect can only see what was stored in the file.
    Connection other;
    connect(other);
    EXPECT_EQ(rows(other, "SELECT id, name, score FROM People ORDER BY id"), expected);
}

// Text reaches the file as UTF-8 narrowed in blocks of characters: a character beyond ASCII
// counts wherever it stands, in the first block, a later one or the rest after the blocks.
TEST_P(AccessWriteTest, TextBeyondAsciiIsKeptWhereverItStands)
{
    exec(m_connection, "CREATE TABLE Notes (id INTEGER, note TEXT(60))");
    Query insert(&m_connection);
    insert.setSql("INSERT INTO Notes (id, note) VALUES (:id, :note)");
    insert.prepare();
    // Non-ASCII characters stand at the start, early on, right after the first sixteen characters
    // ("sixteen plain ch" is 16 long) and near the end. The last note is plain ASCII longer than
    // sixteen characters.
    const QStringList notes{"Ærø", "Jürgen Großmann-Schmidt", "sixteen plain chÆrø in the second block",
                            "thirty-two plain characters here, then Ω", "plain text of more than sixteen characters"};
    for (int i = 0; i < notes.size(); ++i) {
        insert.paramByName("id").setAsInteger(i);
        // Uses setAsString, unlike the setAsWideString calls in the other tests.
        insert.paramByName("note").setAsString(notes[i]);
        insert.execute();
    }
    QStringList expected;
    for (int i = 0; i < notes.size(); ++i)
        expected << QString::number(i) + u'|' + notes[i];
    // Whole strings are compared, so any lost or replaced character fails.
    EXPECT_EQ(rows(m_connection, "SELECT id, note FROM Notes ORDER BY id"), expected);
}

TEST_P(AccessWriteTest, FailedStatementsChangeNothing)
{
    // v holds at most 5 characters: 'one' fits, while 'too long', at 8, must be refused.
    exec(m_connection, "CREATE TABLE T (k LONG PRIMARY KEY, v TEXT(5))");
    exec(m_connection, "INSERT INTO T VALUES (1, 'one')");
    const struct {
        const char *sql;
        const char *why;
    } failures[] = {
        {"INSERT INTO T VALUES (1, 'again')", "duplicate key"},
        {"INSERT INTO T VALUES (2, 'too long')", "text longer than the column"},
        {"CREATE TABLE T (x LONG)", "duplicate table"},
        {"UPDATE T SET k = NULL", "null key"},
    };
    // exec catches nothing, so each statement's Exception reaches EXPECT_THROW; the streamed why
    // names the case.
    for (const auto &f : failures)
        EXPECT_THROW(exec(m_connection, f.sql), Exception) << f.why;
    EXPECT_EQ(rows(m_connection, "SELECT k, v FROM T"), QStringList{"1|one"});
    // A failed auto-committed statement must not ride along with the next commit.
    exec(m_connection, "INSERT INTO T VALUES (3, 'three')");
    m_connection.disconnect();
    Connection other;
    connect(other);
    // The file holds only 1 and 3, so none of the four failures was carried into a later write.
    EXPECT_EQ(rows(other, "SELECT k, v FROM T ORDER BY k"), (QStringList{"1|one", "3|three"}));
}

TEST_P(AccessWriteTest, TransactionsCommitAndRollBack)
{
    exec(m_connection, "CREATE TABLE T (k LONG, v TEXT(10))");
    EXPECT_FALSE(m_connection.inTransaction());
    // commit and rollback with no open transaction must both throw.
    EXPECT_THROW(m_connection.commit(), Exception);
    EXPECT_THROW(m_connection.rollback(), Exception);

    m_connection.startTransaction();
    EXPECT_TRUE(m_connection.inTransaction());
    // Transactions do not nest; a second start throws.
    EXPECT_THROW(m_connection.startTransaction(), Exception);
    exec(m_connection, "INSERT INTO T VALUES (1, 'dropped')");
    // DDL inside the transaction is undone by the rollback too, as the SELECT on Gone below shows.
    exec(m_connection, "CREATE TABLE Gone (x LONG)");
    m_connection.rollback();
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(rows(m_connection, "SELECT k FROM T"), QStringList());

    m_connection.startTransaction();
    exec(m_connection, "INSERT INTO T VALUES (2, 'kept')");
    exec(m_connection, "INSERT INTO T VALUES (3, 'kept')");
    EXPECT_EQ(exec(m_connection, "UPDATE T SET v = 'changed' WHERE k = 3"), 1);
    m_connection.commit();
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(rows(m_connection, "SELECT k, v FROM T ORDER BY k"), (QStringList{"2|kept", "3|changed"}));
    // The table created in the rolled-back transaction must not exist, so selecting from it
    // throws.
    EXPECT_THROW(exec(m_connection, "SELECT * FROM Gone"), Exception) << "the rolled back table stays away";

    // Closing the connection forgets an open transaction and releases the file for the next one.
    m_connection.startTransaction();
    exec(m_connection, "DELETE FROM T");
    // The DELETE is still uncommitted when the connection closes.
    m_connection.disconnect();
    Connection other;
    connect(other);
    // The insert succeeds, so the closed connection left the file writable. Rows 2 and 3 survive
    // because the DELETE was never committed.
    exec(other, "INSERT INTO T VALUES (4, 'after')");
    EXPECT_EQ(rows(other, "SELECT k FROM T ORDER BY k"), (QStringList{"2", "3", "4"}));
}

// Work committed in batches: each commit stays while the transaction goes on; a rollback forgets
// only what came after the last one, and closing waits for a commit still being written.
TEST_P(AccessWriteTest, CommitRetainingKeepsATransactionOpen)
{
    exec(m_connection, "CREATE TABLE T (k LONG)");
    // commitRetaining requires an open transaction.
    EXPECT_THROW(m_connection.commitRetaining(), Exception) << "no transaction is open";
    m_connection.startTransaction();
    exec(m_connection, "INSERT INTO T VALUES (1)");
    // Commits 1 and keeps the transaction open, as inTransaction confirms.
    m_connection.commitRetaining();
    EXPECT_TRUE(m_connection.inTransaction());
    exec(m_connection, "INSERT INTO T VALUES (2)");
    // Discards only 2, which came after the retaining commit.
    m_connection.rollback();
    EXPECT_EQ(rows(m_connection, "SELECT k FROM T"), QStringList{"1"});

    m_connection.startTransaction();
    exec(m_connection, "INSERT INTO T VALUES (3)");
    m_connection.commitRetaining();
    exec(m_connection, "INSERT INTO T VALUES (4)");
    // 3 was committed by commitRetaining, and 4 is dropped along with the open transaction. The
    // other connection must read exactly 1 and 3.
    m_connection.disconnect();
    Connection other;
    connect(other);
    EXPECT_EQ(rows(other, "SELECT k FROM T ORDER BY k"), (QStringList{"1", "3"}));
}

TEST_P(AccessWriteTest, PreparedStatementsOutliveCommits)
{
    exec(m_connection, "CREATE TABLE T (k LONG, v TEXT(10))");
    Query insert(&m_connection);
    insert.setSql("INSERT INTO T VALUES (:k, :v)");
    insert.prepare();
    Query count(&m_connection);
    count.setSql("SELECT count(*) FROM T WHERE v = :v");
    count.prepare();
    // Set once before the loop; the value must stay bound across every re-open.
    count.paramByName("v").setAsString("same");
    Query whole(&m_connection);
    whole.setSql("SELECT * FROM T");
    whole.prepare();

    // Each round adds one row through the prepared insert and then reuses both prepared SELECTs,
    // so after k rounds each must see k rows.
    for (int k = 1; k <= 3; ++k) {
        insert.paramByName("k").setAsInteger(k);
        insert.paramByName("v").setAsString("same");
        insert.execute(); // each commits on its own and replaces the file
        count.open();
        EXPECT_EQ(count.field(0).asLargeInt(), k);
        count.close();
        whole.open();
        int read = 0;
        for (; !whole.eof(); whole.next())
            ++read;
        EXPECT_EQ(read, k);
        whole.close();
    }
}

TEST_P(AccessWriteTest, WrittenFileReadsInAnIndependentReader)
{
    exec(m_connection, "CREATE TABLE Items (id LONG PRIMARY KEY, label TEXT(20))");
    Query insert(&m_connection);
    insert.setSql("INSERT INTO Items VALUES (:id, :label)");
    // The insert is executed without an explicit prepare() call, with parameters set before each
    // execute.
    for (int id = 1; id <= 2; ++id) {
        insert.paramByName("id").setAsInteger(id);
        // The ✓ checks that non-ASCII text written through the provider reads correctly in a
        // separate reader.
        insert.paramByName("label").setAsWideString(QStringLiteral("item %1 ✓").arg(id));
        insert.execute();
    }
    // The connection closes before the external process opens the file.
    m_connection.disconnect();

    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral(QM_SOURCE_DIR "/tools/oracle/mdb-json.mjs"), m_file,
                                        QStringLiteral("Items")});
    // waitForFinished returns false when node cannot start or the 120000 ms (two minutes) run out;
    // either case skips the test instead of failing it.
    if (!node.waitForFinished(120000) || node.exitStatus() != QProcess::NormalExit)
        GTEST_SKIP() << "the mdb-reader oracle cannot run here";
    // The reader's standard error is shown when it exits with a nonzero code.
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QString json = QString::fromUtf8(node.readAllStandardOutput());
    // The quotes require each label to appear as a complete JSON string value.
    EXPECT_TRUE(json.contains(QStringLiteral("\"item 1 ✓\""))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"item 2 ✓\""))) << json.toStdString();
}

// info.param + 1 drops the leading dot, because gtest names may hold only letters, digits and
// underscores; the instances are named mdb and accdb.
INSTANTIATE_TEST_SUITE_P(Formats, AccessWriteTest, ::testing::Values(".mdb", ".accdb"),
                         [](const auto &info) { return std::string(info.param + 1); });

// A file Access made is changed in place, keeping what the writer does not know; the same file
// marked read-only stays readable and refuses every change untouched.
TEST(AccessMadeFiles, AreWrittenInPlaceUnlessMarkedReadOnly)
{
    QM_REQUIRE_FIXTURES();
    QTemporaryDir dir;
    // The same fixture is copied twice under different names, so the two cases never share a file.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        const QString file = dir.filePath(readOnly ? QStringLiteral("locked.mdb") : QStringLiteral("open.mdb"));
        ASSERT_TRUE(QFile::copy(testpaths::fixturesDir() + QStringLiteral("/access/testV2000.mdb"), file));
        // The read-only copy has no write bit at all; the writable copy gives write access to the
        // owner only.
        ASSERT_TRUE(QFile::setPermissions(file, readOnly ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                                         : QFile::ReadOwner | QFile::WriteOwner));
        QFile original(file);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The original bytes are kept so the file can be compared after the connection closes.
        const QByteArray before = original.readAll();
        original.close();

        Connection connection;
        connection.setProviderName(QStringLiteral("Access"));
        connection.setDatabase(file);
        connection.connect();
        Query count(&connection);
        count.setSql("SELECT count(*) FROM Table1");
        count.open();
        EXPECT_EQ(count.field(0).asLargeInt(), 2);
        Query other(&connection);
        other.setSql("SELECT * FROM Table2");
        other.open();
        // Table2's field count is recorded so a change to another table shows up later.
        const int otherFields = other.fieldCount();
        // A writable file must accept the DELETE; a read-only one must throw an Exception whose
        // message mentions "read-only".
        try {
            Query q(&connection);
            q.setSql("DELETE FROM Table1");
            q.execute();
            EXPECT_FALSE(readOnly) << "a read-only file was changed";
        } catch (const Exception &e) {
            EXPECT_TRUE(readOnly) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("read-only"))) << e.message().toStdString();
        }
        count.open();
        // After the DELETE, the writable file has 0 rows, while the read-only one still has its 2.
        EXPECT_EQ(count.field(0).asLargeInt(), readOnly ? 2 : 0);
        other.open();
        EXPECT_EQ(other.fieldCount(), otherFields) << "another table changed";
        connection.disconnect();
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The bytes differ exactly when the file was writable, which shows the same path was
        // changed in place.
        EXPECT_EQ(original.readAll() == before, readOnly);
    }
}

} // namespace
