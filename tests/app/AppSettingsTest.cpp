/*
 * Tests how LoadAppSettings and SaveAppSettings map the registry value "NotShowLaunch" to
 * ShowLaunch, whose meaning is the inverse of the stored text.
 */
#include "app/UAppSettings.h"
#include "app/URegistryUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(AppSettings, FreshProfileShowsTheLauncherAndCreatesTheValue)
{
    // This test needs a profile that lacks the value, because it checks that loading creates the
    // value as an empty string.
    ASSERT_FALSE(RegValueExists(AppRegistryKey(), "NotShowLaunch"));
    ShowLaunch = false;
    LoadAppSettings();
    EXPECT_TRUE(ShowLaunch);
    EXPECT_TRUE(RegValueExists(AppRegistryKey(), "NotShowLaunch"));
    EXPECT_EQ(ReadRegString(AppRegistryKey(), "NotShowLaunch"), "");
}

TEST(AppSettings, StoredTextDecidesTheLauncher)
{
    // Only "-1", "1" and "True" hide the launcher. Any other text shows it, including garbage and
    // the empty string.
    const struct {
        QString stored;
        bool showLaunch;
    } cases[] = {{"-1", false}, {"0", true}, {"1", false}, {"True", false},
                 {"False", true}, {"garbage", true}, {"", true}};
    for (const auto &c : cases) {
        WriteRegString(AppRegistryKey(), "NotShowLaunch", c.stored);
        LoadAppSettings();
        EXPECT_EQ(ShowLaunch, c.showLaunch) << c.stored.toStdString();
    }
}

TEST(AppSettings, SaveWritesMinusOneOrZeroAndReadsBack)
{
    for (bool show : {false, true}) {
        ShowLaunch = show;
        SaveAppSettings();
        // The value is read back through the literal key path, so the test also pins where
        // SaveAppSettings stores it.
        EXPECT_EQ(ReadRegString("Software\\Marrowby\\Quillmoor", "NotShowLaunch"), show ? "0" : "-1");
        ShowLaunch = !show;
        LoadAppSettings();
        EXPECT_EQ(ShowLaunch, show);
    }
}

} // namespace
