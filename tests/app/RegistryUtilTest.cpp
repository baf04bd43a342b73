/*
 * Tests the settings-store helpers. String values round-trip their exact text, typed integer and
 * bool reads fall back to a caller default, subkey names may contain slashes, and the store is
 * written to a file under the user's home directory. String reads and typed reads differ in one
 * side effect: reading a missing string value creates it empty, while typed reads leave the store
 * unchanged.
 */
#include "app/URegistryUtil.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("Software\\Marrowby\\RegistryUtilTest");

TEST(RegistryUtil, ReadingAMissingValueCreatesItEmpty)
{
    const QString key = kKey + "\\Fresh";
    // Existence is checked before and after the read to show that ReadRegString of an absent value
    // writes an empty value back.
    EXPECT_FALSE(RegValueExists(key, "NotThere"));
    EXPECT_EQ(ReadRegString(key, "NotThere"), "");
    EXPECT_TRUE(RegValueExists(key, "NotThere"));
    EXPECT_EQ(ReadRegString(key, "NotThere"), "");
}

TEST(RegistryUtil, ValuesKeepTheirTextExactly)
{
    // The texts cover blanks, backslashes, doubled slashes, percent signs, INI-like punctuation
    // and non-Latin characters. Each is written to the same value name, so every write overwrites
    // the one before.
    const QString texts[] = {"plain", "", "  padded  ", "C:\\data\\a.db", "a/b//c", "100%",
                             "comma, \"quote\" = ; [x]", QString::fromUtf8("Größe 日本")};
    for (const QString &text : texts) {
        WriteRegString(kKey, "Value", text);
        EXPECT_EQ(ReadRegString(kKey, "Value"), text) << text.toStdString();
    }
    // A value name containing a space must round-trip as well.
    WriteRegString(kKey, "Save Password", "x");
    EXPECT_EQ(ReadRegString(kKey, "Save Password"), "x");
}

TEST(RegistryUtil, NumbersAndBooleansFallBackToTheirDefaults)
{
    const QString key = kKey + "\\Typed";
    EXPECT_EQ(ReadRegInteger(key, "Port", 22), 22);
    EXPECT_FALSE(RegValueExists(key, "Port")) << "typed reads create nothing";
    WriteRegInteger(key, "Port", 2222);
    EXPECT_EQ(ReadRegInteger(key, "Port", 22), 2222);
    // Text that does not parse as a number gives the default back, not zero.
    WriteRegString(key, "Port", "not a number");
    EXPECT_EQ(ReadRegInteger(key, "Port", 22), 22);

    EXPECT_TRUE(ReadRegBool(key, "UseSSH", true));
    WriteRegBool(key, "UseSSH", false);
    EXPECT_FALSE(ReadRegBool(key, "UseSSH", true));
    WriteRegBool(key, "UseSSH", true);
    EXPECT_TRUE(ReadRegBool(key, "UseSSH", false));
    // The string "-1" reads as true; further down, an empty string reads as false.
    WriteRegString(key, "UseSSH", "-1");
    EXPECT_TRUE(ReadRegBool(key, "UseSSH", false));
    WriteRegString(key, "UseSSH", "");
    EXPECT_FALSE(ReadRegBool(key, "UseSSH", false));
}

TEST(RegistryUtil, SubKeyNamesMayHoldSlashes)
{
    const QString list = kKey + "\\SqliteList";
    // Names with doubled slashes and a percent sign become subkeys. Each holds its own name under
    // Database so it can be read back through the full path.
    const QString names[] = {"C://data//a.db", "plain.db", "50%/x"};
    for (const QString &name : names)
        WriteRegString(list + "\\" + name, "Database", name);
    // A value on the list key itself must not appear among the subkey names.
    WriteRegString(list, "LastSourceServer", "plain.db");

    QStringList found = GetRegSubKeyNames(list);
    found.sort();
    QStringList expected(std::begin(names), std::end(names));
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(ReadRegString(list + "\\C://data//a.db", "Database"), "C://data//a.db");
    // A leaf subkey reports no children.
    EXPECT_TRUE(GetRegSubKeyNames(list + "\\plain.db").isEmpty());
}

TEST(RegistryUtil, StoreLivesInTheRedirectedHome)
{
    WriteRegString(kKey, "Marker", "here");
    const QDir home = QDir::home();
    bool found = false;
    // Scans every file under home, hidden ones included, for the key name written just above. A
    // match means the store file lives under the home directory set for the test run.
    for (QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("RegistryUtilTest"))
            found = true;
    }
    EXPECT_TRUE(found) << "the per-user store must follow HOME/XDG_CONFIG_HOME";
}

} // namespace
