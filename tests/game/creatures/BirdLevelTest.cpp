/*
 * Steps the whole game frame by frame and follows a bird from the wave that brings it to its
 * death. The fixture builds the game's modules around one runtime, and the test loads the level
 * and clears waves by hand until a bird turns up. It then compares the spawner's wave count before
 * and after that bird dies. Warnings captured along the way fail the test at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "game/creatures/BirdAI.h"
#include "game/frontend/MainMenu.h"
#include "game/kit/player/IHealth.h"
#include "game/level/GameManager.h"
#include "game/level/RandomObjects.h"
#include "game/shared/FirstRun.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Quorvane::BirdAI;

constexpr float kDt = 1.f / 60.f;
constexpr int kTerrainLayer = 11;

// Level 20 of the level scene as the game runs it, headless, from a fresh store.
class BirdLevelTest : public ::testing::Test {
protected:
    // The old store goes before `Open`, so no progress from an earlier run leaks in. The fixed
    // seed makes the waves repeatable.
    BirdLevelTest() {
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS});
        const std::filesystem::path store =
            std::filesystem::path(::testing::TempDir()) / "quorvane_birds.sqlite3";
        std::filesystem::remove(store);
        Engine::Prefs::Open(store.string());
        Engine::Random::Seed(3);
        Engine::Time::Reset();
        Quorvane::GameModules::RegisterComponents();
        Quorvane::Options options;
        options.headless = true;
        modules = std::make_unique<Quorvane::GameModules>(runtime, options);
    }
    // Objects go first, while the modules they were running under still exist; the store closes
    // last.
    ~BirdLevelTest() override {
        runtime.DestroyAllObjects();
        modules.reset();
        Engine::Prefs::Close();
    }

    void Run(float seconds) {
        // Rounded rather than cut off, because the float division can land just below a whole
        // number: 0.5 s is meant to be 30 frames, not 29.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            runtime.Frame(kDt);
    }
    static std::vector<BirdAI*> Birds() {
        std::vector<BirdAI*> birds;
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) {
            // Dinosaurs and birds share the "Enemy" tag, so only the component tells them apart.
            if (auto* bird = go->GetComponent<BirdAI>())
                birds.push_back(bird);
        }
        return birds;
    }
    static void DestroyEnemies(bool birdsToo) {
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) {
            if (birdsToo || !go->GetComponent<BirdAI>())
                Engine::DestroyImmediate(go);
        }
    }

    Engine::Log::Capture log;
    Engine::Runtime runtime;
    Engine::SceneLoader loader{runtime};
    std::unique_ptr<Quorvane::GameModules> modules;
};

TEST_F(BirdLevelTest, BirdsJoinTheWavesFlyToTheirPointsAndHoldTheNextWaveWithoutCounting) {
    ASSERT_TRUE(loader.LoadBuildList());
    Quorvane::FirstRun::Apply();
    // Set before the scene loads, so that the level starts up with this number already in place.
    Quorvane::MainMenu::currentLevel = 20;
    ASSERT_TRUE(runtime.LoadSceneNow(2));
    Run(0.5f);

    // Birds fly straight, so their points hang clear of the hills, 10 to 20 above the ground.
    const std::vector<GameObject*> points = GameObject::FindGameObjectsWithTag("BirdDest");
    ASSERT_GE(points.size(), 4u);
    for (const GameObject* point : points) {
        SCOPED_TRACE(point->name);
        Engine::RaycastHit ground;
        // The mask is 1 << 11, so only terrain can stop the ray, and the hit distance is the
        // point's height above ground.
        ASSERT_TRUE(Engine::Physics::Raycast(point->transform()->position(), Vector3(0.f, -1.f, 0.f), ground,
                                             100.f, 1 << kTerrainLayer));
        EXPECT_GE(ground.distance, 10.f - 1e-3f);
        EXPECT_LE(ground.distance, 20.f + 1e-3f);
    }

    // Without a player's shots the first wave stays; clearing the ground dinosaurs by hand brings the
    // next waves until one drops a bird.
    auto* spawner = GameObject::Find("GameManager")->GetComponent<Quorvane::RandomObjects>();
    ASSERT_NE(spawner, nullptr);
    Run(2.5f);
    // Each round wipes the field and gives the spawner one second. A bird in the very first wave
    // skips the loop.
    for (int wave = 0; wave < 30 && Birds().empty(); ++wave) {
        DestroyEnemies(true);
        Run(1.f);
    }
    const std::vector<BirdAI*> birds = Birds();
    ASSERT_FALSE(birds.empty()) << "no bird in 30 waves";
    BirdAI* bird = birds.front();
    const Vector3 from = bird->transform()->position();
    const bool makesForAPoint = std::any_of(points.begin(), points.end(), [&](const GameObject* p) {
        return p->transform()->position() == bird->dest;
    });
    EXPECT_TRUE(makesForAPoint || bird->dest == GameObject::FindWithTag("Player")->transform()->position());
    Run(1.f);
    // At 0.07 units a frame, 60 frames make 4.2 units. A bird that has stopped by then is not
    // measured.
    if (!bird->isStop) {
        EXPECT_NEAR(glm::distance(from, bird->transform()->position()), 60 * 0.07f, 0.1f) << "flies";
    }

    // While a bird is up, the next wave waits for it; it never adds to the kills.
    DestroyEnemies(false);
    const int waves = spawner->waves();
    Run(2.f);
    EXPECT_EQ(spawner->waves(), waves);
    for (BirdAI* b : Birds())
        b->GetComponent<Gunline::IHealth>()->DecrementHealth(1000);
    // Long enough for the dead birds to disappear, about 3 s, and for a wave to follow.
    Run(3.2f);
    EXPECT_GT(spawner->waves(), waves);
    EXPECT_EQ(Quorvane::GameManager::dinoKilled, 0);
    for (const Engine::LogEntry& e : log.Entries()) {
        if (e.level >= Engine::LogLevel::Warning)
            ADD_FAILURE() << e.text;
    }
}

}  // namespace
