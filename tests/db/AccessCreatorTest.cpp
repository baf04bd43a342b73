// Connection strings for new Access files and what is read back from them.
#include "db/access/UAccessCreator.h"
#include "util/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each case checks both directions: GetConnectionString builds the text from file, user and
// password, and ReadConnectionString parses that text back into the same settings.
TEST(AccessCreator, ConnectionStrings)
{
    struct Case {
        QString file, user, password, text;
    };
    // The cases show these rules. The provider follows the extension, ignoring case. User ID and
    // the database password are written only when a password is set, with an empty User ID when
    // there is no user. Values containing ; or a quote character are wrapped in double quotes,
    // with inner double quotes doubled.
    const Case cases[] = {
        {"C:\\d\\new.accdb", "", "", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\d\\new.accdb"},
        {"/d/NEW.ACCDB", "", "", "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/NEW.ACCDB"},
        {"/d/new.mdb", "", "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/new.mdb"},
        // A user name alone adds nothing.
        {"/d/new.mdb", "admin", "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/new.mdb"},
        {"/d/new.accdb", "admin", "pw",
         "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/d/new.accdb;User ID=admin;"
         "Jet OLEDB:Database Password=pw"},
        {"/d/new.mdb", "", "pw", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/new.mdb;User ID=;"
                                 "Jet OLEDB:Database Password=pw"},
        // Values that would otherwise end the setting or start a new one are quoted.
        {"/d/a;b.mdb", "", "p;Provider=x", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/d/a;b.mdb\";"
                                           "User ID=;Jet OLEDB:Database Password=\"p;Provider=x\""},
        {"/d/n.mdb", "o'k", "say \"hi\" ",
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/n.mdb;User ID=\"o'k\";"
         "Jet OLEDB:Database Password=\"say \"\"hi\"\" \""},
    };
    for (const Case &c : cases) {
        TAccessCreator creator;
        creator.FileName = c.file;
        creator.UserName = c.user;
        creator.Password = c.password;
        EXPECT_EQ(creator.GetConnectionString(), c.text);

        const TAccessCreateSettings back = TAccessCreator::ReadConnectionString(c.text);
        EXPECT_EQ(back.FileName, c.file);
        EXPECT_EQ(back.Password, c.password);
        // A user name without a password is never written, so it cannot be read back; the parsed
        // user matches only when a password was given.
        EXPECT_EQ(back.UserName, c.password.isEmpty() ? QString() : c.user);
        // Accdb is derived from the extension, ignoring case; for example, /d/NEW.ACCDB gives
        // true.
        EXPECT_EQ(back.Accdb, c.file.toLower().endsWith(QLatin1String(".accdb")));
    }
}

TEST(AccessCreator, ParsesSingleQuotesAndBlanks)
{
    // Blanks around names and values are trimmed, single quotes delimit a value with '' standing
    // for one quote, and unknown settings such as Extra are kept.
    const StringList settings = TAccessCreator::ParseConnectionString(
        QStringLiteral(" Provider = Microsoft.Jet.OLEDB.4.0 ; Data Source='it''s.mdb';Extra=1"));
    EXPECT_EQ(settings.value("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(settings.value("Data Source"), QStringLiteral("it's.mdb"));
    EXPECT_EQ(settings.value("Extra"), QStringLiteral("1"));
}

TEST(AccessCreator, UnreadableConnectionStrings)
{
    // Both an unrecognised provider and a string without Data Source are rejected with Exception.
    EXPECT_THROW(TAccessCreator::ReadConnectionString(QStringLiteral("Provider=SQLOLEDB;Data Source=x")),
                 Exception);
    EXPECT_THROW(TAccessCreator::ReadConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")),
                 Exception);
}

namespace {

// The table names an independent reader (mdbtools) finds in file; fails the test when it cannot
// read the file at all.
QStringList OracleTables(const QString &file)
{
    // The -1 option puts each table name on its own line, and the output is split on newlines with
    // empty parts dropped.
    QProcess tables;
    tables.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file});
    // Waits up to 60 seconds. A timeout or a non-zero exit records a failure with the tool's error
    // output and returns no tables.
    if (!tables.waitForFinished(60000) || tables.exitCode() != 0) {
        ADD_FAILURE() << "mdb-tables cannot read " << file.toStdString() << ": "
                      << tables.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tables.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(AccessCreator, CreatesEmptyDatabasesOfBothFormats)
{
    QTemporaryDir dir;
    // New.ACCDB checks that the created format follows the extension regardless of its case.
    for (const QString &name : {QStringLiteral("new.mdb"), QStringLiteral("new.accdb"), QStringLiteral("New.ACCDB")}) {
        TAccessCreator creator;
        creator.FileName = dir.filePath(QStringLiteral("sub-") + name);
        creator.CreateDatabase();
        ASSERT_TRUE(QFileInfo::exists(creator.FileName)) << name.toStdString();
        // A freshly created database has no user tables as seen by the external reader.
        EXPECT_TRUE(OracleTables(creator.FileName).isEmpty()) << name.toStdString();
        QFile file(creator.FileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Byte 0x14 of the header holds the engine version: 1 for Jet 4, 2 or more for ACE.
        const QByteArray header = file.read(0x15);
        const bool accdb = name.toLower().endsWith(QLatin1String(".accdb"));
        // Compares the version byte with the extension: .accdb files must read 2 or more, and .mdb
        // files less.
        EXPECT_EQ(quint8(header.at(0x14)) >= 2, accdb) << name.toStdString();
    }
}

TEST(AccessCreator, PasswordProtectedMdb)
{
    QTemporaryDir dir;
    // Only the file's existence is checked here. A password on an .mdb is accepted, unlike a
    // password on an .accdb below.
    TAccessCreator creator;
    creator.FileName = dir.filePath(QStringLiteral("locked.mdb"));
    creator.UserName = QStringLiteral("Admin");
    creator.Password = QStringLiteral("s3cret");
    creator.CreateDatabase();
    EXPECT_TRUE(QFileInfo::exists(creator.FileName));
}

// Failures name the file and leave existing files alone.
TEST(AccessCreator, FailuresNameTheFile)
{
    QTemporaryDir dir;
    TAccessCreator existing;
    existing.FileName = dir.filePath(QStringLiteral("keep.mdb"));
    {
        QFile file(existing.FileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    // Three failing cases: a file that already exists, a folder that does not exist, and a
    // password on an .accdb.
    TAccessCreator missingFolder;
    missingFolder.FileName = dir.filePath(QStringLiteral("no/such/folder/x.accdb"));
    TAccessCreator accdbPassword;
    accdbPassword.FileName = dir.filePath(QStringLiteral("locked.accdb"));
    accdbPassword.Password = QStringLiteral("pw");
    for (TAccessCreator *creator : {&existing, &missingFolder, &accdbPassword}) {
        try {
            creator->CreateDatabase();
            ADD_FAILURE() << "created " << creator->FileName.toStdString();
        } catch (const Exception &e) {
            // Each message ends with two blanks, "Access file: " and the path, and is longer than
            // that suffix, so text describing the failure comes first.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("  Access file: ") + creator->FileName))
                << e.message().toStdString();
            EXPECT_GT(e.message().size(), (QStringLiteral("  Access file: ") + creator->FileName).size());
        }
    }
    // The existing file keeps its content, and the refused .accdb is not left behind.
    QFile kept(existing.FileName);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(accdbPassword.FileName));
}
