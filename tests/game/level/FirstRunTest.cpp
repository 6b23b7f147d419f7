/*
 * Checks the progress a new install receives and what happens to values already in the store.
 * FirstRun::Apply returns whether it wrote the starting block, and the stored FirstTime key
 * decides that.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/shared/FirstRun.h"
#include "game/shared/ProgressKeys.h"

using Engine::Prefs;
using Quorvane::FirstRun;
using Quorvane::ProgressKeys;

namespace {

class FirstRunTest : public ::testing::Test {
protected:
    // Close comes first so that DeleteAll does not empty a store file left open.
    void SetUp() override {
        Prefs::Close();
        Prefs::DeleteAll();  // The in-memory store of a process with no file open.
    }
};

TEST_F(FirstRunTest, AFreshInstallGetsItsStartingProgress) {
    EXPECT_TRUE(FirstRun::Apply());
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Level), 1);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 0);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Gun), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 2.f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(ProgressKeys::HeyzapFirst), 1.f);
    // Guns count from 1 and the array from 0, hence gun - 1 below; a new player owns guns 1 and 2.
    const char* owned[] = {"true", "true", "false", "false", "false"};
    for (int gun = 1; gun <= 5; ++gun)
        EXPECT_EQ(Prefs::GetString(ProgressKeys::BGun(gun)), owned[gun - 1]);
    EXPECT_EQ(Prefs::GetString(ProgressKeys::MusicOn), "true");
    EXPECT_EQ(Prefs::GetString(ProgressKeys::SoundOn), "true");
    EXPECT_EQ(Prefs::GetString(ProgressKeys::FirstTime), "false");
    // The first call stored FirstTime as "false", which turns the second one away.
    EXPECT_FALSE(FirstRun::Apply()) << "the block runs once per install";
}

// The two keys are treated differently: level 7 is kept, while 900 coins become 0.
TEST_F(FirstRunTest, AnUnlockedLevelSurvivesButCoinsStartAtZero) {
    Prefs::SetInt(ProgressKeys::Level, 7);
    Prefs::SetInt(ProgressKeys::TotCoin, 900);
    EXPECT_TRUE(FirstRun::Apply());
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Level), 7);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 0);
}

// With FirstTime already "false", Apply leaves the 900 coins alone.
TEST_F(FirstRunTest, AStoredFirstTimeKeepsEverything) {
    Prefs::SetString(ProgressKeys::FirstTime, "false");
    Prefs::SetInt(ProgressKeys::TotCoin, 900);
    EXPECT_FALSE(FirstRun::Apply());
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 900);
    EXPECT_EQ(Prefs::GetString(ProgressKeys::BGun(1)), "");
}

}  // namespace
