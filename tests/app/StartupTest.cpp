/*
 * Tests start-up configuration. The static settings classes load their values from an INI-style
 * config file, and TStartup ties together that file, a launcher flag from the settings store and
 * class registration by name. Settings classes keep their loaded values in static state, so each
 * LoadFromFile replaces whatever the previous call left. The last test puts the config file and
 * the launcher value back afterwards.
 */
#include "app/UAppSettings.h"
#include "app/URegistryUtil.h"
#include "app/UStartup.h"
#include "log/ULog.h"
#include "session/URttiUtil.h"
#include "session/options/UDBImportSettings.h"
#include "session/options/UDBReadSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper returns only from this helper, so a failed open records a fatal
// failure but the calling test keeps running.
void WriteConfig(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST(ConfigSettings, ReadBufferFallsBackToUnloadAndIsKeptInRange)
{
    // The rows show that [Unload] ReadBuffer wins over [DBRead] when both are present, and is used
    // when [DBRead] is absent. Text that does not parse gives 50 for both fields. Out-of-range
    // numbers such as 0, -5 and 65536 are kept as read in ReadBuffer while FetchRows falls back to
    // 50; 65535 is kept in both.
    const struct
    {
        const char *Content;
        int ReadBuffer, FetchRows;
    } rows[] = {
        {"[DBRead]\r\nReadBuffer=200\r\n", 200, 200},
        {"[DBRead]\r\nReadBuffer=50\r\n[Unload]\r\nReadBuffer=300\r\n", 300, 300},
        {"[Unload]\r\nReadBuffer=70\r\n", 70, 70},
        {"[DBRead]\r\nReadBuffer=0\r\n", 0, 50},
        {"[DBRead]\r\nReadBuffer=65536\r\n", 65536, 50},
        {"[DBRead]\r\nReadBuffer=65535\r\n", 65535, 65535},
        {"[DBRead]\r\nReadBuffer=-5\r\n", -5, 50},
        {"[DBRead]\r\nReadBuffer=many\r\n", 50, 50},
    };
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    for (const auto &row : rows) {
        WriteConfig(config, row.Content);
        TDBReadSettings::LoadFromFile(config);
        EXPECT_EQ(TDBReadSettings::ReadBuffer(), row.ReadBuffer) << row.Content;
        EXPECT_EQ(TDBReadSettings::FetchRows(), row.FetchRows) << row.Content;
    }
    // A missing file leaves ReadBuffer at DefaultReadBuffer.
    TDBReadSettings::LoadFromFile(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(TDBReadSettings::ReadBuffer(), TDBReadSettings::DefaultReadBuffer);
}

TEST(ConfigSettings, DefaultFieldTypeComesFromDBImport)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    WriteConfig(config, "[DBImport]\r\nDefaultFieldType=TEXT(100)\r\n");
    TDBImportSettings::LoadFromFile(config);
    EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QStringLiteral("TEXT(100)"));
    // Only the [DBImport] section is read: the same key under another section leaves the field
    // type empty, replacing the TEXT(100) loaded before.
    WriteConfig(config, "[Other]\r\nDefaultFieldType=MEMO\r\n");
    TDBImportSettings::LoadFromFile(config);
    EXPECT_TRUE(TDBImportSettings::DefaultFieldType().isEmpty());
}

TEST(Startup, InitialisationReadsConfigAndRegistersTheKindClasses)
{
    // The config path is config.ini in the application's data folder, so this test writes to the
    // real per-user location and removes the file at the end.
    const QString config = TStartup::ConfigFileName();
    EXPECT_EQ(config, GetAppDataFolder(QStringLiteral("Quillmoor")) + QStringLiteral("config.ini"));
    WriteConfig(config, "[DBRead]\r\nReadBuffer=120\r\n[DBImport]\r\nDefaultFieldType=MEMO\r\n");
    // The store holds NotShowLaunch as -1. ShowLaunch is set to true first, so the check after
    // InitializeUnits proves the value was read and not left over.
    WriteRegString(AppRegistryKey(), QStringLiteral("NotShowLaunch"), QStringLiteral("-1"));
    ShowLaunch = true;

    TStartup::InitializeUnits();
    EXPECT_EQ(TDBReadSettings::ReadBuffer(), 120);
    EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QStringLiteral("MEMO"));
    EXPECT_FALSE(ShowLaunch) << "the launcher setting is read at start-up";
    // Both helper classes must be registered under unit-qualified names and be constructible by
    // name through TRttiUtil.
    for (const char *name : {"USqliteDBHelper.TSqliteDBHelper", "UAccessDBHelper.TAccessDBHelper"}) {
        EXPECT_TRUE(TRttiUtil::IsRegistered(QString::fromLatin1(name))) << name;
        EXPECT_NE(TRttiUtil::CreateObject(QString::fromLatin1(name)), nullptr) << name;
    }

    // FinalizeUnits undoes the registration, so the class name is no longer known afterwards.
    TStartup::FinalizeUnits();
    EXPECT_FALSE(TRttiUtil::IsRegistered(QStringLiteral("USqliteDBHelper.TSqliteDBHelper")));
    // Cleanup removes the config file and sets NotShowLaunch back to "0" so later tests and runs
    // start from that state.
    QFile::remove(config);
    WriteRegString(AppRegistryKey(), QStringLiteral("NotShowLaunch"), QStringLiteral("0"));
}

} // namespace
