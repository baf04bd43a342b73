// Encrypted SQLite databases: SQLCipher beside the linked SQLite library, one cipher per
// algorithm name, and clean failures for a wrong key or algorithm.
#include "QtPrinters.h"
#include "platform/dbc/Connection.h"
#include "platform/dbc/MetaData.h"
#include "platform/dbc/Query.h"
#include "platform/dbc/sqlite/SqlCipherLibrary.h"
#include "util/Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace dbc;

namespace {

// The order in which the logon tries the algorithms with the typed password.
const QStringList LogonOrder = {"leTripleDES", "leBlowfish", "leAES128", "leAES192",
                                "leAES256",    "leCast128",  "leRC4"};
// A quote, a blank and a non-ASCII letter: the key never travels inside SQL text.
const QString Key = QStringLiteral("pa's wörd");

// An unreadable file yields an empty array, which no comparison below takes for real content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SqliteEncryptionTest : public ::testing::Test
{
protected:
    // SqlCipherLibrary::instance() throws when the library cannot be loaded; skipping here leaves
    // every fixture test unrun instead of failed on a machine without it.
    void SetUp() override
    {
        try {
            SqlCipherLibrary::instance();
        } catch (const Exception &e) {
            GTEST_SKIP() << "no SQLCipher: " << e.message().toStdString();
        }
        ASSERT_TRUE(dir.isValid());
    }

    /// Connects `connection` to `file` with the algorithm and key (none when empty); the error
    /// message, or an empty text when connected.
    static QString connect(Connection &connection, const QString &file, const QString &algorithm,
                           const QString &key, bool create = false)
    {
        // Disconnecting first lets one Connection be reused across attempts with different files,
        // algorithms and keys.
        connection.disconnect();
        connection.setDatabase(file);
        // Clearing the options keeps an earlier attempt's key or algorithm from carrying into this
        // one; an empty algorithm or key then means the option is absent.
        connection.specificOptions().clear();
        if (create)
            connection.specificOptions().setValue("ForceCreateDatabase", "True");
        if (!algorithm.isEmpty())
            connection.specificOptions().setValue("EncryptionAlgorithm", algorithm);
        if (!key.isEmpty())
            connection.specificOptions().setValue("EncryptionKey", key);
        // A failed connect must leave the connection closed; the caller gets the message so it can
        // check which algorithm the error names.
        try {
            connection.connect();
        } catch (const Exception &e) {
            EXPECT_FALSE(connection.connected());
            return e.message();
        }
        return QString();
    }

    static void exec(Connection &connection, const QString &sql)
    {
        Query q(&connection);
        q.setSql(sql);
        q.execute();
    }

    /// Every row of `sql`, its values joined by "|".
    static QStringList rows(Connection &connection, const QString &sql)
    {
        Query q(&connection);
        q.setSql(sql);
        q.open();
        QStringList result;
        // Each row is read from the current position until eof, so the result order is the query's
        // own ORDER BY.
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values.append(q.field(i).asString());
            result.append(values.join(u'|'));
        }
        return result;
    }

    /// A file encrypted with `algorithm` and `Key`, holding two rows in table t.
    QString encryptedFile(const QString &algorithm)
    {
        // One file per algorithm name keeps the parameterized cases from touching each other's
        // data.
        const QString file = dir.filePath(algorithm + ".db");
        Connection c("SQLite");
        EXPECT_EQ(connect(c, file, algorithm, Key, true), "");
        exec(c, "create table t (id integer primary key, name text)");
        // The values hold a non-ASCII letter and a doubled quote, so a byte scan of the file can
        // tell whether text is stored in the clear.
        exec(c, "insert into t values (1, 'Zoë'), (2, 'it''s')");
        return file;
    }

    QTemporaryDir dir;
    // The rows written by encryptedFile, in the form rows() gives them.
    const QStringList storedRows = {"1|Zoë", "2|it's"};
};

// Runs the fixture once per algorithm name passed by INSTANTIATE_TEST_SUITE_P.
class SqliteAlgorithmTest : public SqliteEncryptionTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SqliteAlgorithmTest, OnlyItsKeyAndAlgorithmOpenTheFile)
{
    const QString algorithm = GetParam();
    const QString file = encryptedFile(algorithm);
    const QByteArray stored = fileBytes(file);
    // A plain SQLite file begins with this header text, so its absence shows the first page is
    // encrypted too.
    EXPECT_FALSE(stored.startsWith("SQLite format 3")) << "the file is encrypted";
    // These are the UTF-8 bytes of the stored name.
    EXPECT_FALSE(stored.contains("Zo\xc3\xab")) << "no stored text in the clear";

    Connection c("SQLite");
    // Without any algorithm or key, the file must read as not being a database at all.
    EXPECT_TRUE(connect(c, file, "", "").contains("it is not a SQLite database or it is encrypted"));
    // The wrong key differs from Key in one letter only; the error still names the algorithm
    // tried.
    EXPECT_TRUE(connect(c, file, algorithm, "pa's word")
                    .contains(QStringLiteral("with encryption algorithm \"%1\": the key is wrong").arg(algorithm)));

    // What the logon does with a typed password: every algorithm in turn, the first that opens.
    QStringList opened;
    // Each failure is checked to name its algorithm, so a message from another step cannot pass
    // for it.
    for (const QString &tried : LogonOrder) {
        const QString error = connect(c, file, tried, Key);
        if (error.isEmpty()) {
            opened.append(tried);
            EXPECT_EQ(rows(c, "select id, name from t order by id"), storedRows);
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("with encryption algorithm \"%1\"").arg(tried))) << error.toStdString();
        }
    }
    c.disconnect();
    // Exactly the algorithm that wrote the file opens it; any second success would show up here.
    EXPECT_EQ(opened, QStringList{algorithm});
    // Wrong keys, wrong algorithms and reads must all leave the encrypted bytes unchanged.
    EXPECT_EQ(fileBytes(file), stored) << "failed and reading attempts leave the file as it was";
}

// The name generator puts each algorithm's name into the test names.
INSTANTIATE_TEST_SUITE_P(EveryAlgorithm, SqliteAlgorithmTest,
                         ::testing::Values("leTripleDES", "leBlowfish", "leAES128", "leAES192", "leAES256",
                                           "leCast128", "leRC4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// "leDefault" with a key writes a file only "leAES256" opens; "leAES128" with the same key is
// refused.
TEST_F(SqliteEncryptionTest, DefaultAlgorithmWithAKeyIsAes256)
{
    const QString file = encryptedFile("leDefault");
    Connection c("SQLite");
    EXPECT_EQ(connect(c, file, "leAES256", Key), "");
    EXPECT_EQ(rows(c, "select id, name from t order by id"), storedRows);
    EXPECT_NE(connect(c, file, "leAES128", Key), "");
}

TEST_F(SqliteEncryptionTest, NewDatabaseIsEncryptedBeforeAnythingIsWritten)
{
    // Two algorithms from different families, each checked against the other as the wrong choice.
    for (const QString algorithm : {"leAES256", "leCast128"}) {
        const QString file = dir.filePath("new-" + algorithm + ".db");
        Connection c("SQLite");
        ASSERT_EQ(connect(c, file, algorithm, Key, true), "") << algorithm.toStdString();
        c.disconnect();
        // A nonzero size right after creation shows the encrypted header is written before any
        // table exists.
        EXPECT_GT(QFile(file).size(), 0) << algorithm.toStdString();
        // Opening without a key must fail, which it would not if the file were still a plain empty
        // database.
        EXPECT_NE(connect(c, file, "", ""), "") << algorithm.toStdString();
        EXPECT_NE(connect(c, file, algorithm == "leAES256" ? "leCast128" : "leAES256", Key), "")
            << algorithm.toStdString();
        EXPECT_EQ(connect(c, file, algorithm, Key), "") << algorithm.toStdString();
        // The reopened file holds no schema objects, so the count is "0".
        EXPECT_EQ(rows(c, "select count(*) from sqlite_master"), QStringList{"0"});
    }
}

TEST_F(SqliteEncryptionTest, PlainDatabaseRefusesEveryKeyAndStaysIntact)
{
    const QString file = dir.filePath("plain.db");
    Connection c("SQLite");
    // ForceCreateDatabase makes the file new and unencrypted.
    ASSERT_EQ(connect(c, file, "", "", true), "");
    exec(c, "create table t (a)");
    exec(c, "insert into t values (7)");
    c.disconnect();
    const QByteArray stored = fileBytes(file);
    // Even with ForceCreateDatabase set, each key attempt on a plain file fails instead of
    // encrypting or recreating it.
    for (const QString &algorithm : LogonOrder)
        EXPECT_NE(connect(c, file, algorithm, Key, true), "") << algorithm.toStdString();
    EXPECT_EQ(fileBytes(file), stored);
    // "leDefault" without a key opens the plain file and the earlier row is still there.
    EXPECT_EQ(connect(c, file, "leDefault", ""), "");
    EXPECT_EQ(rows(c, "select a from t"), QStringList{"7"});
}

TEST_F(SqliteEncryptionTest, PlainAndEncryptedDatabasesWorkSideBySide)
{
    // Two rows from encryptedFile plus three inserted below give the count of 5.
    const QString encrypted = encryptedFile("leBlowfish");
    Connection secret("SQLite");
    Connection plain("SQLite");
    ASSERT_EQ(connect(secret, encrypted, "leBlowfish", Key), "");
    ASSERT_EQ(connect(plain, dir.filePath("plain.db"), "", "", true), "");
    exec(plain, "create table p (a)");
    for (int i = 0; i < 3; ++i) {
        exec(plain, QStringLiteral("insert into p values (%1)").arg(i));
        exec(secret, QStringLiteral("insert into t (name) values ('n%1')").arg(i));
    }
    EXPECT_EQ(rows(plain, "select count(*) from p"), QStringList{"3"});
    EXPECT_EQ(rows(secret, "select count(*) from t"), QStringList{"5"});

    // The plain connection runs the SQLite linked into the program and the encrypted one runs the
    // SQLCipher library, each reporting its own version through the query and serverVersion; the
    // versions must differ for the checks to mean anything.
    const QString linked = QString::fromLatin1(sqlite3_libversion());
    const QString cipher = QString::fromLatin1(SqlCipherLibrary::instance().api().libversion());
    EXPECT_NE(linked, cipher);
    EXPECT_EQ(rows(plain, "select sqlite_version()"), QStringList{linked});
    EXPECT_EQ(plain.serverVersion(), linked);
    EXPECT_EQ(rows(secret, "select sqlite_version()"), QStringList{cipher});
    EXPECT_EQ(secret.serverVersion(), cipher);
}

TEST_F(SqliteEncryptionTest, MetaDataOfAnEncryptedDatabaseMatchesAPlainOne)
{
    // A quoted table name, a composite key in reverse column order, descending, unique and
    // expression indexes.
    const QStringList schema = {
        "create table \"it's\" (id INTEGER PRIMARY KEY, b varchar(20) NOT NULL, c decimal(10,2) default 1)",
        "create table lines (x INTEGER, y INTEGER, primary key (y, x))",
        "create index Zeta on \"it's\" (b, c desc)",
        "create unique index alpha on \"it's\" (c)",
        "create index expr on lines (x + y)",
    };
    Connection plain("SQLite");
    Connection secret("SQLite");
    ASSERT_EQ(connect(plain, dir.filePath("plain.db"), "", "", true), "");
    ASSERT_EQ(connect(secret, dir.filePath("secret.db"), "leAES128", Key, true), "");
    for (const QString &sql : schema) {
        exec(plain, sql);
        exec(secret, sql);
    }
    const auto answer = [](Connection &connection, const char *kind) {
        MetaData md(&connection);
        md.setMetaDataKind(kind);
        md.open();
        QStringList result;
        for (; !md.eof(); md.next()) {
            QStringList values;
            for (int i = 0; i < md.fieldCount(); ++i)
                values.append(md.field(i).asString());
            // The database path is removed from each row, since the two files' paths differ while
            // their metadata should not.
            result.append(values.join(u'|').remove(connection.database()));
        }
        return result;
    };
    for (const char *kind : {"Tables", "Columns", "Indexes", "IndexColumns", "SpecialColumns"}) {
        const QStringList expected = answer(plain, kind);
        // A non-empty plain answer keeps the comparison from passing on two empty lists.
        EXPECT_FALSE(expected.isEmpty()) << kind;
        EXPECT_EQ(answer(secret, kind), expected) << kind;
    }
}

TEST(SqlCipherLibraryTest, MissingLibraryIsNamed)
{
    try {
        // The file name does not exist, so load must throw and the message must name the file and
        // the package.
        SqlCipherLibrary::load("libqm-absent-sqlcipher.so.0");
        FAIL() << "loaded";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith("Encrypted SQLite databases need the SQLCipher library "
                                           "libqm-absent-sqlcipher.so.0 (Debian package libsqlcipher0)"))
            << e.message().toStdString();
    }
}
