/*
 * Runs a level built by LevelFixture and checks how GameManager starts it, pays for a win, shows
 * panels and handles pause, health and labels. Tests talk to it mostly through static flags and
 * counters: they build the level, run one frame so that it starts, then set dinoKilled and
 * level_clear or level_failed and let time pass. The stored level and MainMenu::currentLevel are
 * separate inputs, one for what is unlocked and one for what is played.
 */
#include "game/shared/StoredProgress.h"
#include "tests/game/level/LevelFixture.h"

using namespace LevelTest;
using Engine::Prefs;
using Quorvane::GameManager;
using Quorvane::MainMenu;
using Quorvane::ProgressKeys;

namespace {

using GameManagerTest = LevelFixture;

TEST_F(GameManagerTest, StartPlacesThePlayerAtAnEndPointAndStartsTheSpawnerTwoSecondsLater) {
    Prefs::SetInt(ProgressKeys::Level, 10);
    Build();
    Frames(1);
    const Engine::Vector3 p = player->transform()->position();
    EXPECT_FLOAT_EQ(p.y, 2.f);
    // The end points lie at y 0 and z 100, so the player is placed 2 above and 10 beyond the
    // chosen one; x shows which of the three it was.
    EXPECT_FLOAT_EQ(p.z, 110.f);
    EXPECT_TRUE(p.x == 100.f || p.x == 150.f || p.x == 200.f) << p.x;
    // Child 2 is the fixture's "EveryFifth" object. The played level is still 1 here, so it is the
    // stored level 10 that switches it on.
    EXPECT_TRUE(player->transform()->GetChild(2)->gameObject()->activeSelf())
        << "level 10 is a multiple of 5";
    EXPECT_TRUE(radar->enabled());
    EXPECT_FALSE(spawner->enabled());
    Seconds(2.f);
    EXPECT_TRUE(spawner->enabled());
}

TEST_F(GameManagerTest, FiveKillsPayAThousandPlusTwoHundredFiftyAndUnlockTheNextLevel) {
    struct Case {
        int played, unlocked, unlockedAfter;
    };
    // Only a win on the highest unlocked level moves the unlock: playing 1 of 1 gives 2 and 7 of 7
    // gives 8, but replaying 3 with 7 unlocked stays at 7.
    for (const Case& c : {Case{1, 1, 2}, Case{3, 7, 7}, Case{7, 7, 8}}) {
        SCOPED_TRACE(c.played);
        // Removes the previous row's level, so that only one manager and one player exist when
        // Build runs again.
        Engine::Runtime::Current()->ForEachObject(
            [](Engine::GameObject* go) { Engine::DestroyImmediate(go); });
        Prefs::SetInt(ProgressKeys::Level, c.unlocked);
        Prefs::SetInt(ProgressKeys::TotCoin, 100);
        MainMenu::currentLevel = c.played;
        Build();
        Frames(1);
        GameManager::dinoKilled = 5;
        GameManager::level_clear = true;
        // The reward comes three seconds after the win, so the wait is slightly longer.
        Seconds(3.1f);
        EXPECT_EQ(gm->score, 1000);
        EXPECT_EQ(gm->bonus, 250);
        EXPECT_EQ(gm->F_txtScore->text, "1000");
        EXPECT_EQ(gm->F_txtTot->text, "1250");
        // 100 coins already stored plus 1000 and 250.
        EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 1350);
        EXPECT_EQ(Prefs::GetInt(ProgressKeys::Level), c.unlockedAfter);
        EXPECT_STREQ(gm->panelShown(), "success");
        EXPECT_EQ(Engine::Time::timeScale, 0.f);
        EXPECT_FALSE(radar->enabled());
    }
}

TEST_F(GameManagerTest, FailureAndSuccessInOneFrameShowTheFailureAndNeverPay) {
    Build();
    Frames(1);
    GameManager::dinoKilled = 4;
    GameManager::level_failed = true;
    GameManager::level_clear = true;
    // Longer than the reward delay, so a win still pending behind the failure would have paid by
    // now.
    Seconds(5.f);
    EXPECT_STREQ(gm->panelShown(), "failure");
    EXPECT_FALSE(succeeded->activeSelf());
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 0);
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_FALSE(GameManager::level_failed) << "the request is consumed";
}

TEST_F(GameManagerTest, TheWinFlagEveryFramePaysOnce) {
    Build();
    Frames(1);
    GameManager::dinoKilled = 4;
    // 200 frames are about 3.3 seconds, so the flag is raised throughout the reward delay and also
    // after the payout.
    for (int i = 0; i < 200; ++i) {
        GameManager::level_clear = true;
        Frames(1);
    }
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 1000);
    // The success panel stopped time; it is started again so that a second payout would have a
    // chance to show.
    Engine::Time::timeScale = 1.f;
    Seconds(4.f);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 1000);
}

TEST_F(GameManagerTest, TheHealthGainIsOfferedAtThirtyPercentAndGrantsAHundredOnce) {
    Build();
    Frames(1);
    // 31 and 30 sit on either side of the limit, which itself counts as low enough.
    health->current = 31;
    Frames(1);
    EXPECT_FALSE(gain->activeSelf());
    health->current = 30;
    Frames(1);
    EXPECT_TRUE(gain->activeSelf());
    gm->IncHealth();
    // The hundred is added to what is left, 30 + 100, and is not cut off at 100.
    EXPECT_EQ(health->current, 130);
    EXPECT_FALSE(gain->activeSelf());
    gm->IncHealth();
    EXPECT_EQ(health->current, 130) << "once per level";
    health->current = 10;
    Frames(1);
    EXPECT_FALSE(gain->activeSelf()) << "not offered again";
}

// Both calls take effect at once: no frame runs between a call and its checks.
TEST_F(GameManagerTest, PauseStopsTimeAndTheRadarAndResumeRestoresThem) {
    Build();
    Frames(1);
    gm->Pause();
    EXPECT_TRUE(GameManager::isPause);
    EXPECT_EQ(Engine::Time::timeScale, 0.f);
    EXPECT_FALSE(radar->enabled());
    gm->Resume();
    EXPECT_FALSE(GameManager::isPause);
    EXPECT_EQ(Engine::Time::timeScale, 1.f);
    EXPECT_TRUE(radar->enabled());
}

TEST_F(GameManagerTest, TheProgressLabelRoundsHalvesToEven) {
    struct Case {
        int level, kills;
        const char* label;
    };
    // Targets: level 1 → 4 kills, level 5 → 8 kills.
    for (const Case& c : {Case{1, 0, "0 % "}, Case{1, 1, "25 % "}, Case{5, 1, "12 % "}, Case{5, 3, "38 % "},
                          Case{1, 4, "100 % "}}) {
        SCOPED_TRACE(c.label);
        Engine::Runtime::Current()->ForEachObject(
            [](Engine::GameObject* go) { Engine::DestroyImmediate(go); });
        MainMenu::currentLevel = c.level;
        Build();
        Frames(1);
        // The kill target is held by the spawner, which stays off for the first two seconds.
        Seconds(2.f);
        GameManager::dinoKilled = c.kills;
        Frames(2);
        EXPECT_EQ(gm->F_lvlPrcntTxt->text, c.label);
    }
}

TEST_F(GameManagerTest, TheZoomButtonHidesWhileTheKnifeIsOut) {
    Build();
    Frames(1);
    // The flag is looked at each frame, so one frame is enough for the button to follow it either
    // way.
    GameManager::crowSelected = true;
    Frames(1);
    EXPECT_FALSE(zoom->activeSelf());
    GameManager::crowSelected = false;
    Frames(1);
    EXPECT_TRUE(zoom->activeSelf());
}

}  // namespace

namespace {

TEST_F(GameManagerTest, TheLastLevelsSuccessPanelHidesItsNextButton) {
    MainMenu::currentLevel = 30;
    Build();
    Frames(1);
    // 33 kills are the whole target of level 30.
    GameManager::dinoKilled = 33;
    GameManager::level_clear = true;
    Seconds(3.1f);
    EXPECT_STREQ(gm->panelShown(), "success");
    // The path is panel, "Inner", then "NextButton". Only the button may go; the next check makes
    // sure its parent stays visible.
    EXPECT_FALSE(succeeded->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(succeeded->transform()->GetChild(0)->gameObject()->activeSelf());
}

}  // namespace

namespace {

// A damaged or edited store: every stored value is read within the game's ranges.
TEST_F(GameManagerTest, StoredValuesOutsideTheirRangesAreReadWithinThem) {
    // The unlocked level may reach 31, one past the last level, but the playable one stops at 30.
    // Below the range both give 1.
    struct Case {
        int stored, unlocked, playable;
    };
    for (const Case& c :
         {Case{2147483647, 31, 30}, Case{-10, 1, 1}, Case{31, 31, 30}, Case{0, 1, 1}, Case{15, 15, 15}}) {
        Prefs::SetInt(ProgressKeys::Level, c.stored);
        EXPECT_EQ(Quorvane::StoredProgress::UnlockedLevel(), c.unlocked) << c.stored;
        EXPECT_EQ(Quorvane::StoredProgress::PlayableLevel(), c.playable) << c.stored;
    }
    Prefs::SetInt(ProgressKeys::TotCoin, -5);
    EXPECT_EQ(Quorvane::StoredProgress::Coins(), 0);
    Prefs::SetInt(ProgressKeys::Gun, 99);
    EXPECT_EQ(Quorvane::StoredProgress::Gun(), 5);

    // A level the spawner is handed from outside 1..30 still has an end.
    MainMenu::currentLevel = 2147483647;
    // The played level is cut to 30, which gives the same 33 kills as the last level.
    Build();
    Frames(1);
    Seconds(2.1f);
    EXPECT_EQ(spawner->noToKill, 33);

    // A win on a balance near the integer limit stays the largest balance, never a negative one.
    Prefs::SetInt(ProgressKeys::TotCoin, 2147483000);
    // The win pays 1250, and 2147483000 + 1250 would pass the largest int by 603, so the balance
    // has to stop at 2147483647.
    GameManager::dinoKilled = 5;
    GameManager::level_clear = true;
    Seconds(3.1f);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), 2147483647);
}

}  // namespace
