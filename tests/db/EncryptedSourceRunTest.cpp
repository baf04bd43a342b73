// Encrypted SQLite sources made by the sqlcipher command line of this machine, converted
// unattended: from logon arguments and from a session's [SourceDB] section, with the password
// in clear and enciphered, with the cipher found by trial or named.
#include "../e2e/QuillmoorRunTest.h"
#include "../e2e/SessionFile.h"

#include "db/UCryptUtil.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UAccessDBClassInit.h"
#include "db/access/UAccessDBLogonOption.h"
#include "db/sqlite/USqliteDBClassInit.h"
#include "db/sqlite/USqliteLogonForm.h"
#include "platform/dbc/Connection.h"
#include "session/UBatchOptions.h"
#include "session/ULogonBatchOptions.h"

#include <QStandardPaths>

#include <iostream>

namespace {

// Every encrypted file is made with this password. ExpectConverted checks that it never appears in
// a run's log.
const QString Password = QStringLiteral("sEcr3t");

// SQLCipher's cipher names for the algorithms the logon trial knows.
const QList<QPair<QString, QString>> Ciphers{
    {QStringLiteral("leAES256"), QStringLiteral("aes-256-cbc")}, {QStringLiteral("leAES128"), QStringLiteral("aes-128-cbc")},
    {QStringLiteral("leAES192"), QStringLiteral("aes-192-cbc")}, {QStringLiteral("leTripleDES"), QStringLiteral("des-ede3-cbc")},
    {QStringLiteral("leBlowfish"), QStringLiteral("bf-cbc")},    {QStringLiteral("leCast128"), QStringLiteral("cast5-cbc")},
    {QStringLiteral("leRC4"), QStringLiteral("rc4")}};

// Each test writes its encrypted sources with the system's sqlcipher tool and converts them into
// an Access target file.
class EncryptedSourceRunTest : public QuillmoorRunTest
{
protected:
    void SetUp() override
    {
        QuillmoorRunTest::SetUp();
        tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        // Without the tool, a run that has the CI variable set fails at once, since FAIL() returns
        // from SetUp, so a build machine cannot pass by skipping. Anywhere else the tests are
        // skipped.
        if (tool.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "the sqlcipher command line (Debian package sqlcipher) is missing";
            GTEST_SKIP() << "the sqlcipher command line (Debian package sqlcipher) is missing";
        }
        target = CreateAccessFile(QStringLiteral("target.mdb"));
    }

    // Runs a script through the sqlcipher tool on File; its standard output.
    QString Sqlcipher(const QString &File, const QByteArray &Script) const
    {
        // The script goes to the tool on standard input. Closing the write channel lets the tool
        // see the end of its input and exit. The wait is capped at 30 seconds, and only standard
        // output is returned.
        QProcess process;
        process.start(tool, {File});
        process.write(Script);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A file encrypted by the tool with its default settings, or with Cipher; empty when the
    // tool cannot read back what it wrote with that cipher (OpenSSL 3 without its legacy
    // ciphers makes such files).
    QString Encrypted(const QString &Name, const QString &Cipher = QString()) const
    {
        // The tool writes table t with two rows, using the key and, when given, the cipher. The
        // file is then read back with the same settings. If the last output line is "2", for
        // example "notice\n2", the path is returned; otherwise an empty string is returned.
        const QString file = Path(Name);
        const QByteArray cipher = Cipher.isEmpty() ? QByteArray() : "PRAGMA cipher = '" + Cipher.toUtf8() + "';\n";
        Sqlcipher(file, "PRAGMA key = '" + Password.toUtf8() + "';\n" + cipher
                            + "create table t(id integer primary key, name text);\n"
                              "insert into t values (1, 'alpha');\ninsert into t values (2, 'beta');\n");
        const QString back = Sqlcipher(file, "PRAGMA key = '" + Password.toUtf8() + "';\n" + cipher + "select count(*) from t;\n");
        // The tool prints a notice before the answer when a cipher is named.
        return back.trimmed().split(u'\n').last() == QLatin1String("2") ? file : QString();
    }

    // A TableToTable session copying t to t is built, and SourceSection is then inserted right
    // after the DBType=Sqlite line of [SourceDB]. The replace matches only that exact CRLF text;
    // if the text is not there, nothing is inserted.
    QString Session(const QString &Source, const QString &SourceSection) const
    {
        QByteArray text = SessionFile(QStringLiteral("TableToTable"), Source, target)
                              .Set(QStringLiteral("Columns"), QStringLiteral("1|2"))
                              .Set(QStringLiteral("SourceTable"), QStringLiteral("t"))
                              .Set(QStringLiteral("DestTable"), QStringLiteral("t"))
                              .Set(QStringLiteral("LoadType"), QStringLiteral("1"))
                              .Set(QStringLiteral("DestFields"), QStringLiteral("id;INTEGER;;|name;VARCHAR;;"))
                              .Text();
        text.replace("[SourceDB]\r\nDBType=Sqlite\r\n", "[SourceDB]\r\nDBType=Sqlite\r\n" + SourceSection.toUtf8());
        return WriteFile(QStringLiteral("enc.uld"), text);
    }

    // Whether the run converted both rows.
    static void ExpectConverted(const QString &Log)
    {
        const QStringList messages = Messages(Log);
        EXPECT_TRUE(messages.contains(QStringLiteral("Total Convert Records: 2"))) << Log.toStdString();
        EXPECT_FALSE(Log.contains(QStringLiteral("Convert Failed"))) << Log.toStdString();
        EXPECT_FALSE(Log.contains(Password)) << "the password is never logged";
    }

    // The tool makes an unencrypted file with one table, and that file is passed with the Access
    // target to RunDestSql together with the statement that creates table t in the target.
    void PrepareTarget()
    {
        const QString plain = Path(QStringLiteral("plain.db"));
        Sqlcipher(plain, "create table x (a);\n");
        RunDestSql(plain, target, "create table t (id integer not null, name varchar(50));");
    }

    QString tool;
    QString target;
};

} // namespace

TEST_F(EncryptedSourceRunTest, ConvertsFromLogonArgumentsAndFromSourceDBSections)
{
    PrepareTarget();
    int made = 0;
    // The list starts with an empty pair, which stands for the tool's default settings, followed
    // by each named cipher.
    for (const auto &[algorithm, cipher] : QList<QPair<QString, QString>>{{QString(), QString()}} + Ciphers) {
        SCOPED_TRACE(algorithm.isEmpty() ? "default settings" : algorithm.toStdString());
        const QString file = Encrypted((algorithm.isEmpty() ? QStringLiteral("default") : algorithm) + QStringLiteral(".db"), cipher);
        // Files the tool cannot read back are reported and skipped, and they are not counted in
        // made.
        if (file.isEmpty()) {
            std::cout << "sqlcipher cannot make a file with " << cipher.toStdString() << "; not tried\n";
            continue;
        }
        ++made;
        const QString plainSession = Session(file, QString());
        // Each file is converted three ways: from logon arguments with the password in clear, and
        // from the session's [SourceDB] section with the password in clear (PasswordEncrypted=0)
        // and enciphered with TCryptUtil::Encrypt (PasswordEncrypted=1).
        ExpectConverted(Run({QStringLiteral("session=") + plainSession, QStringLiteral("sqlite_database=") + file,
                             QStringLiteral("sqlite_password=") + Password, QStringLiteral("access_database=") + target}));
        ExpectConverted(RunSession(Session(file, QStringLiteral("PasswordEncrypted=0\r\nPassword=") + Password + QStringLiteral("\r\n"))));
        ExpectConverted(RunSession(Session(file, QStringLiteral("PasswordEncrypted=1\r\nPassword=") + TCryptUtil::Encrypt(Password)
                                                     + QStringLiteral("\r\n"))));
        if (!algorithm.isEmpty()) {
            // A named algorithm skips the trial.
            ExpectConverted(Run({QStringLiteral("session=") + plainSession, QStringLiteral("sqlite_database=") + file,
                                 QStringLiteral("sqlite_password=") + Password, QStringLiteral("sqlite_encryption=") + algorithm,
                                 QStringLiteral("access_database=") + target}));
            ExpectConverted(RunSession(Session(file, QStringLiteral("EncryptionAlgorithm=") + algorithm
                                                         + QStringLiteral("\r\nPasswordEncrypted=0\r\nPassword=") + Password
                                                         + QStringLiteral("\r\n"))));
        }
    }
    // At least four files must have been made: the default settings and three named ciphers.
    EXPECT_GE(made, 4) << "default settings and the AES and Triple DES ciphers at least";
}

// A wrong password is tried both with the cipher found by trial and with a named one. Each run
// must log the "cmd" route prefix with the plain reason and must never reach "Start Convert". The
// file's bytes are read before the runs and compared afterwards.
TEST_F(EncryptedSourceRunTest, AWrongPasswordFailsPlainlyAndLeavesTheFileAsItWas)
{
    const QString file = Encrypted(QStringLiteral("enc.db"));
    ASSERT_FALSE(file.isEmpty());
    const QByteArray before = ReadFile(file);
    for (const QStringList &extra : {QStringList{}, QStringList{QStringLiteral("sqlite_encryption=leAES256")}}) {
        const QString log = Run(QStringList{QStringLiteral("session=") + Session(file, QString()),
                                            QStringLiteral("sqlite_database=") + file, QStringLiteral("sqlite_password=wrong"),
                                            QStringLiteral("access_database=") + target}
                                + extra);
        EXPECT_TRUE(log.contains(QStringLiteral("Can not via cmd login database ") + file
                                 + QStringLiteral(". Can not open the encrypted SQLite database ") + file
                                 + QStringLiteral(" with the password given")))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("either the password is wrong, or the file is encrypted in a way this "
                                                "machine's SQLCipher cannot read")))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Start Convert"))) << log.toStdString();
    }
    EXPECT_EQ(ReadFile(file), before);
}

// The logon page finds the cipher by trial; the session and batch file written from that logon
// name it, and the batch file runs unattended.
TEST_F(EncryptedSourceRunTest, ASessionSavedAfterThePageLogonRunsFromItsBatchFile)
{
    PrepareTarget();
    RegisterSqliteDBClasses();
    RegisterAccessDBClasses();
    const QString file = Encrypted(QStringLiteral("page.db"));
    ASSERT_FALSE(file.isEmpty());
    TDBObjectFactory source(QStringLiteral("Sqlite"));
    TSqliteLogonForm page;
    // The page gets the side's logon option, connection and SSH connection, as the side's logon
    // would give them, so that what it finds is recorded on that side.
    page.SetLogonOption(source.GetLogon()->GetLogonOption());
    page.SetConnection(source.GetConnection());
    page.SetSSHConnection(source.GetLogon()->GetSSHConnection());
    page.Fields.FileName = file;
    page.Fields.Password = Password;
    page.Fields.SavePassword = true;
    // The file uses the tool's default settings, and the page finds its cipher by trial. The saved
    // session later shows that cipher as leAES256.
    ASSERT_TRUE(page.Connect());
    // The page's connection is closed before the batch run opens the file.
    source.GetConnection()->disconnect();

    TAccessDBLogonOption dest;
    dest.Database = target;
    TLogonBatchOptions batch;
    batch.SessionFile = Session(file, QString());
    batch.LogFile = logFile;
    batch.BatchFile = Path(QStringLiteral("run.sh"));
    batch.SourceLogonOption = source.GetLogon()->GetLogonOption();
    batch.DestLogonOption = &dest;
    batch.CreateBatchFile();
    // The session written for the batch names the cipher, but it does not contain the password in
    // clear, even with SavePassword set.
    EXPECT_TRUE(ReadFile(batch.SessionFile).contains("EncryptionAlgorithm=leAES256"));
    EXPECT_FALSE(ReadFile(batch.SessionFile).contains(Password.toUtf8()));

    // The batch file starts the program that wrote it; here that is the test, so it is pointed
    // at the program itself.
    QByteArray script = ReadFile(batch.BatchFile);
    // The quoted path of the running program in the script is replaced with the quoted path of the
    // built quillmoor program.
    script.replace(TBatchOptions::QuoteForShell(TBatchOptions::GetExePath()).toUtf8(),
                   TBatchOptions::QuoteForShell(QStringLiteral(QM_BINARY_DIR "/src/quillmoor")).toUtf8());
    WriteFile(QStringLiteral("run.sh"), script);
    // The old log is removed, so that only what the batch run writes is checked.
    QFile::remove(logFile);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The batch run gets the temporary folder as its home and has no display.
    env.insert(QStringLiteral("HOME"), dir.path());
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/sh"), {batch.BatchFile});
    ASSERT_TRUE(process.waitForFinished(60000));
    ExpectConverted(QString::fromUtf8(ReadFile(logFile)));
}
