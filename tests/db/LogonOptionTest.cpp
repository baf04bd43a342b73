// Logon options: INI sections, the recent-logon list, command-line parameters, connections.
#include "app/UMyIniFile.h"
#include "app/URegistryUtil.h"
#include "db/UCryptUtil.h"
#include "db/USSHConnection.h"
#include "db/access/UAccessDBLogonOption.h"
#include "db/sqlite/USqliteDBLogonOption.h"
#include "platform/dbc/Connection.h"
#include "util/Exception.h"
#include "util/StringList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new temporary directory, so INI files written by one test are never seen by
// another. The recent-logon tests write to the real settings store instead, which this directory
// does not cover.
class LogonOptionTest : public ::testing::Test
{
protected:
    // Returns a path inside the temporary directory without creating anything there.
    QString Path(const QString &name) const { return dir.filePath(name); }

    // Creates an empty file so that Validate has a path that exists. EXPECT_TRUE is used instead
    // of ASSERT_TRUE because gtest's ASSERT macros can only be used in functions that return void.
    QString TouchFile(const QString &name) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }

    QTemporaryDir dir;
};

// Builds a StringList from a braced list, so the parameter tables below can be written inline.
StringList Params(std::initializer_list<QString> entries)
{
    return StringList(entries);
}

} // namespace

// The password mixes a non-ASCII letter, '=', ';', spaces and double quotes, all characters that
// could clash with INI syntax. It still comes back unchanged after a save and load.
TEST_F(LogonOptionTest, IniRoundTripKeepsEveryField)
{
    const QString ini = Path(QStringLiteral("s.uld"));
    TAccessDBLogonOption saved;
    saved.Database = QStringLiteral("C:\\data\\target.accdb");
    saved.Username = QStringLiteral("admin");
    saved.Password = QStringLiteral("p\u00e4ss=w;rd \"x\"");
    saved.SavePassword = false;
    saved.UseUnicode = QStringLiteral("True");
    saved.SaveToIni(ini, QStringLiteral("TargetDB"));

    TAccessDBLogonOption loaded;
    loaded.LoadFromIni(ini, QStringLiteral("TargetDB"));
    EXPECT_EQ(loaded.Database, saved.Database);
    EXPECT_EQ(loaded.Username, saved.Username);
    // Kept for unattended runs even though it is not remembered in the recent list.
    EXPECT_EQ(loaded.Password, saved.Password);
    // The loaded option reports an encrypted password even though the saved one never set the
    // flag, so SaveToIni writes the password encrypted whether or not SavePassword is set.
    EXPECT_TRUE(loaded.PasswordEncrypted);
    EXPECT_FALSE(loaded.SavePassword);
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("True"));
    // UseSSH was never set, so it loads as false and no SSH keys are read.
    EXPECT_FALSE(loaded.UseSSH);
}

// Checks the exact key order and the value forms of a SQLite section. Booleans are written as "1"
// or "0", and the text "true" in UseUnicode is also stored as "1".
TEST_F(LogonOptionTest, IniLayoutOfSqliteSection)
{
    const QString ini = Path(QStringLiteral("s.uld"));
    TSqliteDBLogonOption option;
    option.Database = QStringLiteral("/data/src.db");
    option.Password = QStringLiteral("exactly8");
    option.SavePassword = true;
    option.UseUnicode = QStringLiteral("true");
    option.SaveToIni(ini, QStringLiteral("SourceDB"));

    TMyIniFile file(ini);
    StringList keys;
    file.ReadSection(QStringLiteral("SourceDB"), keys);
    EXPECT_EQ(keys.toQStringList(),
              (QStringList{"SavePassword", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH",
                           "DBType", "Database"}));
    EXPECT_EQ(file.ReadString("SourceDB", "SavePassword", ""), QStringLiteral("1"));
    EXPECT_EQ(file.ReadString("SourceDB", "PasswordEncrypted", ""), QStringLiteral("1"));
    const QString cipher = file.ReadString("SourceDB", "Password", "");
    // An 8-character password becomes 16 characters of cipher text, and Decrypt turns it back into
    // the original.
    EXPECT_EQ(cipher.size(), 16);
    EXPECT_EQ(TCryptUtil::Decrypt(cipher), QStringLiteral("exactly8"));
    EXPECT_EQ(file.ReadString("SourceDB", "UseUnicode", ""), QStringLiteral("1"));
    EXPECT_EQ(file.ReadString("SourceDB", "UseSSH", ""), QStringLiteral("0"));
    EXPECT_EQ(file.ReadString("SourceDB", "DBType", ""), QStringLiteral("Sqlite"));
    EXPECT_EQ(file.ReadString("SourceDB", "Database", ""), QStringLiteral("/data/src.db"));
}

// An Access section has the same keys as a SQLite one, plus Username written just before Database.
// A UseUnicode that was never set is stored as "0".
TEST_F(LogonOptionTest, IniLayoutOfAccessSection)
{
    const QString ini = Path(QStringLiteral("a.uld"));
    TAccessDBLogonOption option;
    option.Database = QStringLiteral("/data/t.accdb");
    option.Username = QStringLiteral("admin");
    option.SaveToIni(ini, QStringLiteral("TargetDB"));
    TMyIniFile file(ini);
    StringList keys;
    file.ReadSection(QStringLiteral("TargetDB"), keys);
    EXPECT_EQ(keys.toQStringList(),
              (QStringList{"SavePassword", "PasswordEncrypted", "Password", "UseUnicode", "UseSSH",
                           "DBType", "Username", "Database"}));
    EXPECT_EQ(file.ReadString("TargetDB", "DBType", ""), QStringLiteral("Access"));
    EXPECT_EQ(file.ReadString("TargetDB", "UseUnicode", ""), QStringLiteral("0"));
}

// An empty password is still written as a key with an empty value and the encrypted flag.
TEST_F(LogonOptionTest, EmptyPasswordIsStoredEmpty)
{
    const QString ini = Path(QStringLiteral("s.uld"));
    TSqliteDBLogonOption option;
    option.Database = QStringLiteral("a.db");
    option.SaveToIni(ini, QStringLiteral("SourceDB"));
    TMyIniFile file(ini);
    EXPECT_TRUE(file.ValueExists("SourceDB", "Password"));
    // The default "x" shows that the key really holds an empty value and is not missing.
    EXPECT_EQ(file.ReadString("SourceDB", "Password", "x"), QString());
    EXPECT_EQ(file.ReadString("SourceDB", "PasswordEncrypted", ""), QStringLiteral("1"));

    TSqliteDBLogonOption loaded;
    // The old value must be replaced, so LoadFromIni assigns an empty stored password instead of
    // skipping it.
    loaded.Password = QStringLiteral("stale");
    loaded.LoadFromIni(ini, QStringLiteral("SourceDB"));
    EXPECT_EQ(loaded.Password, QString());
}

// The inner block ends the writer's lifetime before any option reads the file. The first section
// has no PasswordEncrypted key. The second claims encryption but holds text that cannot be
// decrypted.
TEST_F(LogonOptionTest, IniReadingOlderAndBrokenFiles)
{
    const QString ini = Path(QStringLiteral("old.uld"));
    {
        TMyIniFile file(ini);
        file.WriteString("SourceDB", "Password", "plain text");
        file.WriteString("SourceDB", "Database", "x.db");
        file.WriteString("TargetDB", "PasswordEncrypted", "1");
        file.WriteString("TargetDB", "Password", "not hex!");
    }
    // Without the encrypted flag the password is clear text from an older file.
    TSqliteDBLogonOption old;
    old.LoadFromIni(ini, QStringLiteral("SourceDB"));
    EXPECT_EQ(old.Password, QStringLiteral("plain text"));
    // A missing UseUnicode key loads as "False" and a missing SavePassword as false. The settings
    // store behaves differently for UseUnicode (see the recent-logon test below).
    EXPECT_EQ(old.UseUnicode, QStringLiteral("False"));
    EXPECT_FALSE(old.SavePassword);

    TAccessDBLogonOption broken;
    try {
        broken.LoadFromIni(ini, QStringLiteral("TargetDB"));
        // This line runs only if LoadFromIni returned without throwing.
        FAIL() << "a password that is not hex must not load";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error: not a Hex String"));
    }
}

// The file is saved under an absolute path and loaded by a relative name. The load resolves that
// name against the current directory at the time of reading.
TEST_F(LogonOptionTest, IniFileNameIsExpandedWhenRead)
{
    TSqliteDBLogonOption option;
    option.Database = QStringLiteral("rel.db");
    option.SaveToIni(Path(QStringLiteral("rel.uld")), QStringLiteral("SourceDB"));
    const QString previous = QDir::currentPath();
    // If changing the directory fails, the test stops here before anything needs to be put back.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TSqliteDBLogonOption loaded;
    loaded.LoadFromIni(QStringLiteral("rel.uld"), QStringLiteral("SourceDB"));
    // The old directory is restored before any EXPECT. The stored Database stays relative
    // ("rel.db") and is not expanded.
    QDir::setCurrent(previous);
    EXPECT_EQ(loaded.Database, QStringLiteral("rel.db"));
}

// Two sections in one file, written before and after UseSSH is switched on, show that SSH keys are
// written only when it is on. The SSH password has its own encrypted flag.
TEST_F(LogonOptionTest, SshPartIsStoredOnlyWhenUsed)
{
    const QString ini = Path(QStringLiteral("ssh.uld"));
    TSqliteDBLogonOption option;
    option.Database = QStringLiteral("a.db");
    option.SaveToIni(ini, QStringLiteral("NoSsh"));
    option.UseSSH = true;
    option.SSHOption->Host = QStringLiteral("gate.example");
    option.SSHOption->Port = 2222;
    option.SSHOption->UserName = QStringLiteral("tunnel");
    option.SSHOption->Password = QStringLiteral("sshpw");
    option.SaveToIni(ini, QStringLiteral("WithSsh"));

    TMyIniFile file(ini);
    EXPECT_FALSE(file.ValueExists("NoSsh", "SSHHost"));
    EXPECT_EQ(file.ReadString("WithSsh", "SSHPasswordEncrypted", ""), QStringLiteral("1"));
    EXPECT_NE(file.ReadString("WithSsh", "SSHPassword", ""), QStringLiteral("sshpw"));

    TSqliteDBLogonOption loaded;
    loaded.LoadFromIni(ini, QStringLiteral("WithSsh"));
    EXPECT_TRUE(loaded.UseSSH);
    EXPECT_EQ(loaded.SSHOption->Host, QStringLiteral("gate.example"));
    EXPECT_EQ(loaded.SSHOption->Port, 2222);
    EXPECT_EQ(loaded.SSHOption->UserName, QStringLiteral("tunnel"));
    EXPECT_EQ(loaded.SSHOption->Password, QStringLiteral("sshpw"));

    // Removing only the port and loading again into the same object gives 22, not the 2222 left
    // from the last load. So a missing SSHPort key resets the port to 22 instead of keeping the
    // previous value.
    file.DeleteKey("WithSsh", "SSHPort");
    loaded.LoadFromIni(ini, QStringLiteral("WithSsh"));
    EXPECT_EQ(loaded.SSHOption->Port, 22);
}

TEST_F(LogonOptionTest, RecentLogonsInTheSettingsStore)
{
    TSqliteDBLogonOption saved;
    saved.Database = QStringLiteral("C:\\data\\a.db");
    saved.Password = QStringLiteral("secret");
    saved.SavePassword = true;
    saved.UseUnicode = QStringLiteral("True");
    saved.SaveToRegistry(saved.Database);

    const QString listKey = QStringLiteral("Software\\Marrowby\\SqliteList");
    EXPECT_EQ(saved.GetRegistryKey(), listKey);
    EXPECT_TRUE(GetRegSubKeyNames(listKey).contains(QStringLiteral("C://data//a.db")));
    EXPECT_TRUE(saved.ListRecentLogons().contains(QStringLiteral("C:\\data\\a.db")));
    const QString stored = ReadRegString(listKey + QStringLiteral("\\C://data//a.db"), "Password");
    // With SavePassword on, the stored password is encrypted and Decrypt restores it.
    EXPECT_EQ(TCryptUtil::Decrypt(stored), QStringLiteral("secret"));

    TSqliteDBLogonOption loaded;
    loaded.LoadFromRegistry(QStringLiteral("C:\\data\\a.db"));
    EXPECT_EQ(loaded.Database, QStringLiteral("C:\\data\\a.db"));
    EXPECT_EQ(loaded.Password, QStringLiteral("secret"));
    EXPECT_TRUE(loaded.SavePassword);
    // UseUnicodeOn accepts the text "True" as on.
    EXPECT_TRUE(loaded.UseUnicodeOn());
}

TEST_F(LogonOptionTest, RecentLogonWithoutSavedPasswordOrUnicodeValue)
{
    // SavePassword is left false, so the password is written to the store as an empty value even
    // though the object holds one.
    TAccessDBLogonOption saved;
    saved.Database = QStringLiteral("/tmp/x.mdb");
    saved.Username = QStringLiteral("admin");
    saved.Password = QStringLiteral("not kept");
    saved.SaveToRegistry(QStringLiteral("admin@/tmp/x.mdb"));
    const QString key = QStringLiteral("Software\\Marrowby\\AccessList\\admin@/tmp/x.mdb");
    EXPECT_EQ(ReadRegString(key, "Password"), QString());

    // A logon written before the Unicode switch existed.
    WriteRegString(QStringLiteral("Software\\Marrowby\\AccessList\\old"), "Database", "o.mdb");
    TAccessDBLogonOption loaded;
    loaded.UseUnicode = QStringLiteral("True");
    loaded.LoadFromRegistry(QStringLiteral("old"));
    // A store entry without UseUnicode loads as "0", overwriting the preset "True". The INI loader
    // gives "False" for the same case.
    EXPECT_EQ(loaded.UseUnicode, QStringLiteral("0"));
    EXPECT_FALSE(loaded.UseUnicodeOn());
    EXPECT_EQ(loaded.Database, QStringLiteral("o.mdb"));

    // The entry name has no backslash, so it is used as the key name unchanged.
    loaded.LoadFromRegistry(QStringLiteral("admin@/tmp/x.mdb"));
    EXPECT_EQ(loaded.Username, QStringLiteral("admin"));
    EXPECT_EQ(loaded.Password, QString());
    EXPECT_FALSE(loaded.SavePassword);
}

TEST_F(LogonOptionTest, LastServerAndLastTimeKey)
{
    TAccessDBLogonOption option;
    // Passing "Dest" as the name stores the value under "LastDestServer" in the list key itself,
    // not in a sub-key. An empty name writes a separate value.
    option.WriteLastServer(QStringLiteral("C:\\t.accdb"), QStringLiteral("Dest"));
    option.WriteLastServer(QStringLiteral("other"), QString());
    EXPECT_EQ(option.ReadLastServer(QStringLiteral("Dest")), QStringLiteral("C:\\t.accdb"));
    EXPECT_EQ(option.ReadLastServer(QString()), QStringLiteral("other"));
    EXPECT_EQ(ReadRegString(QStringLiteral("Software\\Marrowby\\AccessList"), "LastDestServer"),
              QStringLiteral("C:\\t.accdb"));

    // A "LastTime" sub-key sits next to the logon entries but is never listed as a recent logon.
    WriteRegString(QStringLiteral("Software\\Marrowby\\AccessList\\LastTime"), "x", "1");
    EXPECT_FALSE(option.ListRecentLogons().contains(QStringLiteral("LastTime")));
}

// Encoding turns each backslash into "//". Decoding reverses that and also turns "_$slash$_" into
// a backslash. A path with only single forward slashes passes through unchanged.
TEST(LogonOptionNames, KeyNameEncoding)
{
    EXPECT_EQ(TLogonOption::EncodeKeyName(QStringLiteral("C:\\data\\a.db")),
              QStringLiteral("C://data//a.db"));
    EXPECT_EQ(TLogonOption::DecodeKeyName(QStringLiteral("C://data//a.db")),
              QStringLiteral("C:\\data\\a.db"));
    EXPECT_EQ(TLogonOption::DecodeKeyName(QStringLiteral("C:_$slash$_old_$slash$_b.mdb")),
              QStringLiteral("C:\\old\\b.mdb"));
    EXPECT_EQ(TLogonOption::DecodeKeyName(QStringLiteral("/home/u/a.db")),
              QStringLiteral("/home/u/a.db"));
}

// Each row gives command-line parameters and the fields they should produce. Values are trimmed ("
// /a.db " gives "/a.db"). UseUnicode text is lowercased ("TRUE" gives "true") and is "False" when
// absent. A prefixed name wins over the plain one whatever the order, but an empty prefixed value
// falls back to the plain one.
TEST(LogonOptionParams, SqliteParameters)
{
    struct Case {
        const char *what;
        StringList params;
        QString database, password, unicode;
    };
    const Case cases[] = {
        {"specific names", Params({"sqlite_database= /a.db ", "sqlite_password=pw", "sqlite_unicode=TRUE"}),
         "/a.db", "pw", "true"},
        {"fallbacks", Params({"database=/b.db", "password=x"}), "/b.db", "x", "False"},
        {"empty specific falls back", Params({"sqlite_database=", "database=/c.db", "sqlite_unicode=False"}),
         "/c.db", "", "false"},
        {"specific wins", Params({"database=/d.db", "sqlite_database=/e.db"}), "/e.db", "", "False"},
    };
    for (const Case &c : cases) {
        TSqliteDBLogonOption option;
        option.LoadFromParams(c.params);
        EXPECT_EQ(option.Database, c.database) << c.what;
        EXPECT_EQ(option.Password, c.password) << c.what;
        EXPECT_EQ(option.UseUnicode, c.unicode) << c.what;
    }
}

TEST(LogonOptionParams, AccessParametersAndCommandLine)
{
    TAccessDBLogonOption option;
    // The plain "username" is accepted next to prefixed names. "1" is kept as "1", since only the
    // letters of true/false text are lowercased.
    option.LoadFromParams(Params({"username=u", "access_password=p w", "access_database=/t.mdb",
                                  "access_unicode=1"}));
    EXPECT_EQ(option.Username, QStringLiteral("u"));
    EXPECT_EQ(option.Password, QStringLiteral("p w"));
    EXPECT_EQ(option.Database, QStringLiteral("/t.mdb"));
    EXPECT_EQ(option.UseUnicode, QStringLiteral("1"));
    // The output starts with a space, quotes each value and always uses the prefixed names. The
    // order is username, password, database, unicode. Spaces in values are kept inside the quotes.
    EXPECT_EQ(option.GetCommandLineOptions(),
              QStringLiteral(" access_username=\"u\" access_password=\"p w\" "
                             "access_database=\"/t.mdb\" access_unicode=\"1\""));

    TSqliteDBLogonOption sqlite;
    sqlite.Database = QStringLiteral("C:\\s.db");
    sqlite.Password = QStringLiteral("pw");
    sqlite.UseUnicode = QStringLiteral("False");
    // The SQLite output has no username, and the backslash in the path is written as it is,
    // without escaping.
    EXPECT_EQ(sqlite.GetCommandLineOptions(),
              QStringLiteral(" sqlite_database=\"C:\\s.db\" sqlite_password=\"pw\" sqlite_unicode=\"False\""));
}

// Masking replaces whatever sits between the quotes after a *_password= name with six asterisks,
// whatever its length, even when empty. The value ends at a quote followed by a space or the end
// of the text. So "a"b c" is masked as one value, and an unclosed value is masked to the end and
// given a closing quote.
TEST(LogonOptionParams, MaskPassword)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" sqlite_database=\"a\" sqlite_password=\"pw\" sqlite_unicode=\"False\""),
         QStringLiteral(" sqlite_database=\"a\" sqlite_password=\"******\" sqlite_unicode=\"False\"")},
        {QStringLiteral(" access_password=\"\" access_database=\"d\""),
         QStringLiteral(" access_password=\"******\" access_database=\"d\"")},
        {QStringLiteral(" access_password=\"unclosed"), QStringLiteral(" access_password=\"******\"")},
        {QStringLiteral(" sqlite_password=\"a\"b c\" sqlite_unicode=\"False\""),
         QStringLiteral(" sqlite_password=\"******\" sqlite_unicode=\"False\"")},
        {QStringLiteral(" access_password=\"ends\"quoted\""), QStringLiteral(" access_password=\"******\"")},
        {QStringLiteral(" sqlite_database=\"a\""), QStringLiteral(" sqlite_database=\"a\"")},
        {QString(), QString()},
    };
    for (const auto &[text, masked] : cases)
        EXPECT_EQ(TLogonOption::MaskPassword(text), masked) << text.toStdString();
}

// Validate returns false and sets ErrorMessage in two cases. An empty Database gives a
// type-specific prompt. A path that does not exist gives "File <path> not exists.". An existing
// file passes.
TEST_F(LogonOptionTest, Validate)
{
    const QString existing = TouchFile(QStringLiteral("there.db"));
    const QString missing = Path(QStringLiteral("gone.db"));
    TSqliteDBLogonOption sqlite;
    EXPECT_FALSE(sqlite.Validate());
    EXPECT_EQ(sqlite.ErrorMessage, QStringLiteral("Please choose Sqlite file."));
    sqlite.Database = missing;
    EXPECT_FALSE(sqlite.Validate());
    EXPECT_EQ(sqlite.ErrorMessage, QStringLiteral("File ") + missing + QStringLiteral(" not exists."));
    sqlite.Database = existing;
    EXPECT_TRUE(sqlite.Validate());

    TAccessDBLogonOption access;
    EXPECT_FALSE(access.Validate());
    EXPECT_EQ(access.ErrorMessage, QStringLiteral("Please choose Access file."));
    access.Database = missing;
    EXPECT_FALSE(access.Validate());
    EXPECT_EQ(access.ErrorMessage, QStringLiteral("File ") + missing + QStringLiteral(" not exists."));
    access.Database = existing;
    EXPECT_TRUE(access.Validate());
}

// GetDescription prints UseSSH as 0 or -1 (true gives -1) and UseUnicode as its stored text. Each
// type has its own settings-store list key.
TEST(LogonOptionText, DescriptionAndCaption)
{
    TSqliteDBLogonOption sqlite;
    sqlite.UseUnicode = QStringLiteral("true");
    EXPECT_EQ(sqlite.GetDescription(), QStringLiteral("DBType: Sqlite, UseSSH: 0, UseUnicode: true"));
    EXPECT_EQ(sqlite.GetDBTypeCaption(), QStringLiteral("Sqlite"));
    TAccessDBLogonOption access;
    access.UseSSH = true;
    access.UseUnicode = QStringLiteral("0");
    EXPECT_EQ(access.GetDescription(), QStringLiteral("DBType: Access, UseSSH: -1, UseUnicode: 0"));
    EXPECT_EQ(access.GetRegistryKey(), QStringLiteral("Software\\Marrowby\\AccessList"));
}

// PrepareConnection sets Direct and NativeDate even on an empty option, so these settings do not
// depend on the option's fields.
TEST(LogonOptionConnection, SqliteSettings)
{
    dbc::Connection connection(QStringLiteral("SQLite"));
    TSqliteDBLogonOption option;
    option.PrepareConnection(connection);
    EXPECT_EQ(connection.specificOptions().value("Direct"), QStringLiteral("True"));
    EXPECT_EQ(connection.specificOptions().value("NativeDate"), QStringLiteral("False"));

    option.Database = QStringLiteral("/x/y.db");
    option.Password = QStringLiteral("k");
    option.UseUnicode = QStringLiteral("True");
    // ApplyToConnection copies the database, the password and the UseUnicode text into the
    // connection. LoadFromConnection reads the same three fields back.
    option.ApplyToConnection(connection);
    EXPECT_EQ(connection.database(), QStringLiteral("/x/y.db"));
    EXPECT_EQ(connection.password(), QStringLiteral("k"));
    EXPECT_EQ(connection.specificOptions().value("UseUnicode"), QStringLiteral("True"));
    // A SQLite connection is named by its database path alone.
    EXPECT_EQ(option.GetConnectionName(connection), QStringLiteral("/x/y.db"));

    TSqliteDBLogonOption back;
    back.LoadFromConnection(connection);
    EXPECT_EQ(back.Database, option.Database);
    EXPECT_EQ(back.Password, option.Password);
    EXPECT_EQ(back.UseUnicode, option.UseUnicode);
}

// DriverVersion is "dvAccdb" only when the file ends in ".accdb", in any letter case. "/d/accdb"
// has no dot before the suffix and gets "dvAuto", like ".mdb".
TEST(LogonOptionConnection, AccessDriverVersionAndName)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/d/a.ACCDB"), QStringLiteral("dvAccdb")},
        {QStringLiteral("/d/a.accdb"), QStringLiteral("dvAccdb")},
        {QStringLiteral("/d/a.mdb"), QStringLiteral("dvAuto")},
        {QStringLiteral("/d/accdb"), QStringLiteral("dvAuto")},
    };
    for (const auto &[file, driver] : cases) {
        dbc::Connection connection(QStringLiteral("Access"));
        TAccessDBLogonOption option;
        option.Database = file;
        option.ApplyToConnection(connection);
        EXPECT_EQ(connection.specificOptions().value("DriverVersion"), driver) << file.toStdString();
    }
    dbc::Connection connection(QStringLiteral("Access"));
    TAccessDBLogonOption option;
    option.Database = QStringLiteral("C:\\t.mdb");
    option.ApplyToConnection(connection);
    // Without a username the name is the database path. Once a username is applied to the same
    // connection, the name becomes "username@path".
    EXPECT_EQ(option.GetConnectionName(connection), QStringLiteral("C:\\t.mdb"));
    option.Username = QStringLiteral("admin");
    option.Password = QStringLiteral("pw");
    option.ApplyToConnection(connection);
    EXPECT_EQ(option.GetConnectionName(connection), QStringLiteral("admin@C:\\t.mdb"));
    TAccessDBLogonOption back;
    back.LoadFromConnection(connection);
    EXPECT_EQ(back.Username, QStringLiteral("admin"));
    EXPECT_EQ(back.Password, QStringLiteral("pw"));
}

// UseSSH is left false, yet ApplyToConnections still copies every SSH field into the tunnel
// object.
TEST(LogonOptionConnection, SshParametersTravelWithTheConnection)
{
    dbc::Connection connection(QStringLiteral("SQLite"));
    TSSHConnection ssh;
    TSqliteDBLogonOption option;
    option.Database = QStringLiteral("a.db");
    option.SSHOption->Host = QStringLiteral("h");
    option.SSHOption->Port = 2200;
    option.SSHOption->UserName = QStringLiteral("u");
    option.SSHOption->Password = QStringLiteral("p");
    option.ApplyToConnections(connection, ssh);
    EXPECT_EQ(ssh.Host, QStringLiteral("h"));
    EXPECT_EQ(ssh.Port, 2200);
    EXPECT_EQ(ssh.UserName, QStringLiteral("u"));
    EXPECT_EQ(ssh.Password, QStringLiteral("p"));
    EXPECT_EQ(connection.database(), QStringLiteral("a.db"));

    TSqliteDBLogonOption back;
    back.UseSSH = true;
    // LoadFromConnections takes UseSSH from the tunnel's state, so the preset true is cleared,
    // while the host is still copied back.
    back.LoadFromConnections(connection, ssh);
    EXPECT_FALSE(back.UseSSH); // no tunnel is open
    EXPECT_EQ(back.SSHOption->Host, QStringLiteral("h"));
    EXPECT_EQ(back.Database, QStringLiteral("a.db"));
}
