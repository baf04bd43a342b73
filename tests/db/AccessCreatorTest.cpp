// Connection strings for new Access files and what is read back from them.
#include "db/access/UAccessCreator.h"
#include "util/Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AccessCreator, ConnectionStrings)
{
    struct Case {
        QString file, user, password, text;
    };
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
        EXPECT_EQ(back.UserName, c.password.isEmpty() ? QString() : c.user);
        EXPECT_EQ(back.Accdb, c.file.toLower().endsWith(QLatin1String(".accdb")));
    }
}

TEST(AccessCreator, ParsesSingleQuotesAndBlanks)
{
    const StringList settings = TAccessCreator::ParseConnectionString(
        QStringLiteral(" Provider = Microsoft.Jet.OLEDB.4.0 ; Data Source='it''s.mdb';Extra=1"));
    EXPECT_EQ(settings.value("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(settings.value("Data Source"), QStringLiteral("it's.mdb"));
    EXPECT_EQ(settings.value("Extra"), QStringLiteral("1"));
}

TEST(AccessCreator, UnreadableConnectionStrings)
{
    EXPECT_THROW(TAccessCreator::ReadConnectionString(QStringLiteral("Provider=SQLOLEDB;Data Source=x")),
                 Exception);
    EXPECT_THROW(TAccessCreator::ReadConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")),
                 Exception);
}

// The engine cannot write new databases yet: the failure names the file and creates nothing.
TEST(AccessCreator, CreationFailsWithTheFileName)
{
    QTemporaryDir dir;
    TAccessCreator creator;
    creator.FileName = dir.filePath(QStringLiteral("new.accdb"));
    try {
        creator.CreateDatabase();
        FAIL() << "creation is not available yet";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("  Access file: ") + creator.FileName))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(creator.FileName));
}
