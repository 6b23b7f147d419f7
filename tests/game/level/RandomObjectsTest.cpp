/*
 * Checks how many creatures RandomObjects drops, when the next wave comes and where it lands. Each
 * test sets the level, builds it and waits out the two seconds before the spawner starts; KillAll
 * then clears the ground and so brings on the next wave. The kill target is the level plus 3 in
 * the levels tested here.
 */
#include "tests/game/level/LevelFixture.h"

using namespace LevelTest;
using Quorvane::GameManager;
using Quorvane::MainMenu;
using Quorvane::RandomObjects;

namespace {

using RandomObjectsTest = LevelFixture;

// The target is 4 and the first drop holds 3, so the next wave can only be the 1 still missing.
TEST_F(RandomObjectsTest, LevelOneDropsThreeThenAWaveOfExactlyOne) {
    Build();
    Frames(1);
    Seconds(2.f);
    Frames(5);
    EXPECT_EQ(spawner->noToKill, 4);
    EXPECT_EQ(EnemiesNow(), 3);
    EXPECT_EQ(KillAll(), 3);
    Frames(5);
    EXPECT_EQ(spawner->temp, 1);
    EXPECT_EQ(EnemiesNow(), 1);
    EXPECT_EQ(KillAll(), 1);
    Frames(1);
    EXPECT_STREQ(gm->panelShown(), "none") << "the reward waits three seconds";
    Seconds(3.1f);
    EXPECT_STREQ(gm->panelShown(), "success");
}

TEST_F(RandomObjectsTest, LevelTenWavesHoldOneToTheMissingKills) {
    MainMenu::currentLevel = 10;
    Build();
    Frames(1);
    Seconds(2.f);
    Frames(4);
    EXPECT_EQ(spawner->noToKill, 13);
    // Indexed directly by wave size 1 to 10; entry 0 stays unused.
    int sizes[11] = {};
    for (int wave = 0; wave < 40; ++wave) {
        KillAll();
        // Kills are held at 3 of 13, so up to ten creatures stay possible in each wave and the
        // level never ends.
        if (GameManager::dinoKilled >= 3)
            GameManager::dinoKilled = 3;  // Keep ten kills missing.
        Frames(15);
        const int n = EnemiesNow();
        // These also guard the array index below, so they must stop the test and not just report.
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 10);
        sizes[n]++;
    }
    int seen = 0;
    for (int n = 1; n <= 10; ++n)
        seen += sizes[n] > 0;
    EXPECT_GE(seen, 5) << "wave sizes spread over 1..10";
}

TEST_F(RandomObjectsTest, FromLevelTwentyTheBirdTakesTheSecondTemplate) {
    MainMenu::currentLevel = 20;
    Build();
    auto bird = Engine::Runtime::CreateDetached("Bird");
    // The bird is set before the first frame, so it is in place when the spawner starts.
    spawner->F_birdObj = bird.get();
    Frames(1);
    Seconds(2.1f);
    ASSERT_EQ(spawner->F_objectToPlace.size(), 2u);
    EXPECT_EQ(spawner->F_objectToPlace[0].Get(), creature.get());
    EXPECT_EQ(spawner->F_objectToPlace[1].Get(), bird.get());
}

TEST_F(RandomObjectsTest, DropsLandInsideTheAreaAtHeightTwentyThree) {
    struct Case {
        float size;
        int widthOfArea;
    };
    // The area is the terrain size less 40, but at least 1: 512 gives 472, while 40 and 30 would
    // give 0 and -10 and are raised to 1.
    for (const Case& c : {Case{512.f, 472}, Case{40.f, 1}, Case{30.f, 1}}) {
        SCOPED_TRACE(c.size);
        Engine::Runtime::Current()->ForEachObject(
            [](Engine::GameObject* go) { Engine::DestroyImmediate(go); });
        Build(c.size);
        // The area's corner drops the fraction towards zero: -10.7 becomes -10, not -11, and 20.2
        // becomes 20. A width of 1 therefore allows x from -10 up to, but not including, -9.
        terrain->transform()->SetPosition(Engine::Vector3(-10.7f, 0, 20.2f));
        Frames(1);
        Seconds(2.f);
        Frames(4);
        for (Engine::GameObject* e : Engine::GameObject::FindGameObjectsWithTag("Enemy")) {
            const Engine::Vector3 p = e->transform()->position();
            EXPECT_FLOAT_EQ(p.y, 23.f);
            EXPECT_GE(p.x, -10.f);
            EXPECT_LT(p.x, -10.f + static_cast<float>(c.widthOfArea));
            EXPECT_GE(p.z, 20.f);
            EXPECT_LT(p.z, 20.f + static_cast<float>(c.widthOfArea));
        }
    }
}

}  // namespace
