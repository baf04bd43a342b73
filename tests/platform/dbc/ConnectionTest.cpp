/*
 * Tests the SQLite provider's connection life cycle on top of the SqliteTestDb fixture, which
 * supplies the temporary dir, the database path, a connected connection and the exec and column
 * helpers. A failed open must report a readable message and leave the connection closed without
 * creating any file. Transactions must commit, roll back and end when the connection closes.
 * Disconnecting must close open queries and drop prepared statements. A query must detach from a
 * connection that is destroyed before it.
 */
#include "SqliteTestDb.h"

#include "platform/dbc/Query.h"
#include "util/Exception.h"

#include <QFile>

using namespace dbc;

namespace {

// Returns the message of the Exception that connect() throws, or an empty QString when the
// connection succeeds; an empty string contains no expected message, so a case that opens by
// mistake fails its check.
QString connectError(Connection &connection)
{
    try {
        connection.connect();
    } catch (const Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class ConnectionTest : public SqliteTestDb
{
};

TEST_F(ConnectionTest, OpeningFailsCleanlyWithAClearMessage)
{
    // A 4096-byte file filled with 'x' exists but holds no database header, which gives the "not a
    // database" case.
    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();

    const struct {
        const char *label;
        QString provider;
        QString database;
        QList<QPair<QString, QString>> options;
        QString message;
    } cases[] = {
        {"missing file", "SQLite", dir.filePath("none.db"), {}, "SQLite database file not found: " + dir.filePath("none.db")},
        {"no file name", "SQLite", "", {}, "No SQLite database file given"},
        {"not a database", "SQLite", junk.fileName(), {}, "it is not a SQLite database or it is encrypted"},
        {"folder missing", "SQLite", dir.filePath("no/such/dir/x.db"), {{"ForceCreateDatabase", "True"}}, "Can not open SQLite database"},
        {"algorithm without key", "SQLite", path, {{"EncryptionAlgorithm", "leRC4"}}, "Encryption algorithm \"leRC4\" needs an encryption key"},
        {"unknown algorithm", "SQLite", path, {{"EncryptionAlgorithm", "leROT13"}, {"EncryptionKey", "k"}}, "Unknown encryption algorithm \"leROT13\""},
        {"unknown provider", "Oracle", path, {}, "Unknown provider: Oracle"},
    };
    // Each case gets a fresh Connection, so options set by one case never reach the next.
    for (const auto &c : cases) {
        Connection other(c.provider);
        other.setDatabase(c.database);
        for (const auto &o : c.options)
            other.specificOptions().setValue(o.first, o.second);
        EXPECT_TRUE(connectError(other).contains(c.message)) << c.label << ": " << connectError(other).toStdString();
        // Every failure path must leave the connection closed as well as throw.
        EXPECT_FALSE(other.connected()) << c.label;
    }
    // The "missing file" case has no ForceCreateDatabase, so opening must fail without creating
    // the file.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db"))) << "a failed open creates nothing";
}

TEST_F(ConnectionTest, ForceCreateMakesANewDatabase)
{
    Connection fresh("sqlite"); // provider names are not case-sensitive
    fresh.setDatabase(dir.filePath("new.db"));
    fresh.specificOptions().setValue("ForceCreateDatabase", "True");
    fresh.specificOptions().setValue("Direct", "True");
    fresh.connect();
    EXPECT_TRUE(fresh.connected());
    EXPECT_TRUE(QFile::exists(dir.filePath("new.db")));
}

TEST_F(ConnectionTest, ServerVersionNeedsAConnection)
{
    // Reaching the library through an open connection gives a version string such as "3.x".
    EXPECT_TRUE(connection.serverVersion().startsWith(u'3'));
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
    try {
        // Once disconnected this must throw; reaching FAIL means no exception was raised.
        connection.serverVersion();
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Connection is not connected"));
    }
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack)
{
    exec("create table t (a)");
    connection.startTransaction();
    EXPECT_TRUE(connection.inTransaction());
    exec("insert into t values (1)");
    connection.commit();
    EXPECT_FALSE(connection.inTransaction());

    connection.startTransaction();
    exec("insert into t values (2)");
    connection.rollback();
    // Only the committed 1 remains; the rolled-back 2 is gone.
    EXPECT_EQ(column("select a from t"), QStringList{"1"});

    connection.startTransaction();
    exec("insert into t values (3)");
    connection.disconnect(); // an open transaction does not survive the connection
    connection.connect();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(column("select a from t"), QStringList{"1"});
    // The reconnect begins with no transaction, so committing now has nothing to commit and
    // throws.
    EXPECT_THROW(connection.commit(), Exception) << "no transaction is open";
}

TEST_F(ConnectionTest, CommitRetainingCommitsAndGoesOnInANewTransaction)
{
    exec("create table t (a)");
    connection.startTransaction();
    exec("insert into t values (1)");
    // Value 1 is committed, and a new transaction is opened at once; the later rollback discards
    // only 2.
    connection.commitRetaining();
    EXPECT_TRUE(connection.inTransaction());
    exec("insert into t values (2)");
    connection.rollback();
    EXPECT_EQ(column("select a from t"), QStringList{"1"});
}

TEST_F(ConnectionTest, DisconnectReleasesOpenQueries)
{
    exec("create table t (a)");
    exec("insert into t values (1), (2)");
    Query open(&connection);
    open.setSql("select a from t");
    open.open();
    Query prepared(&connection);
    prepared.setSql("insert into t values (:a)");
    prepared.prepare();

    connection.disconnect();
    // Disconnecting closes the open result set and drops the prepared statement, since both
    // belonged to the old session.
    EXPECT_FALSE(open.active());
    EXPECT_FALSE(prepared.prepared());
    connection.connect();
    prepared.paramByName("a").setAsInteger(3);
    prepared.execute(); // prepares again on the new session
    // Rows 1 and 2 plus the re-prepared insert of 3 give a count of 3.
    EXPECT_EQ(column("select count(*) from t"), QStringList{"3"});
}

TEST_F(ConnectionTest, QueriesOutliveTheirConnection)
{
    auto temporary = std::make_unique<Connection>("SQLite");
    temporary->setDatabase(path);
    temporary->connect();
    Query q(temporary.get());
    q.setSql("select 1");
    q.open();
    // Destroying the connection while q is still open must detach q, not leave it pointing at
    // freed memory.
    temporary.reset();
    EXPECT_EQ(q.connection(), nullptr);
    EXPECT_FALSE(q.active());
    // Without a connection, execute must throw instead of running.
    EXPECT_THROW(q.execute(), Exception);
}
