/*
 * Sets up a complete small level in code for the GameManager and RandomObjects tests. SetUp resets
 * the store, the random seed and the statics; Build then creates the objects and wires them into
 * the manager and spawner, and Frames or Seconds moves the runtime on. Values a level reads at its
 * start, such as MainMenu::currentLevel, are set before Build. A test that builds twice destroys
 * the old objects first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenu.h"
#include "game/kit/player/IHealth.h"
#include "game/level/GameManager.h"
#include "game/level/RandomObjects.h"
#include "game/shared/ProgressKeys.h"
#include "tests/game/StandInHealth.h"

namespace LevelTest {

using CountingHealth = GameTest::StandInHealth;

// The player's radar as the level sees it: a behaviour it switches on and off by class name.
class RadarSystem_New : public Engine::Behaviour {
public:
    // Nothing to describe: the tests look only at whether this behaviour is enabled.
    static void Describe(Engine::TypeInfo<RadarSystem_New>&) {}
};

// A level built in code: controller, spawner, player with three children, panels, labels,
// terrain and end points.
class LevelFixture : public ::testing::Test {
protected:
    // Types are registered by name because the level finds the radar by its class name.
    void SetUp() override {
        auto& r = Engine::Registry::Global();
        r.Register<Quorvane::GameManager>("GameManager");
        r.Register<Quorvane::RandomObjects>("RandomObjects");
        r.Register<CountingHealth>("CountingHealth");
        r.Register<RadarSystem_New>("RadarSystem_New");
        Engine::Prefs::Close();
        Engine::Prefs::DeleteAll();
        // Marks the first run as done, so the starting block cannot overwrite the progress a test
        // stores.
        Engine::Prefs::SetString(Quorvane::ProgressKeys::FirstTime, "false");
        Engine::Prefs::SetInt(Quorvane::ProgressKeys::Level, 1);
        // A fixed seed makes end points, drops and wave sizes repeat from run to run.
        Engine::Random::Seed(7);
        // These statics keep their value from one test to the next in the same process.
        Quorvane::MainMenu::currentLevel = 1;
        Quorvane::GameManager::crowSelected = false;
    }

    // Builds the level; `terrainSize` sets the terrain's width and length.
    void Build(float terrainSize = 512.f) {
        using Engine::GameObject;
        terrain = GameObject::Create("Terrain");
        auto* t = terrain->AddComponent<Engine::Terrain>();
        t->terrainData = std::make_shared<Engine::TerrainData>();
        t->terrainData->SetResolution(17, Engine::Vector3(terrainSize, 30, terrainSize));

        // Because the template stays outside the scene, EnemiesNow counts only the creatures the
        // spawner has dropped.
        creature = Engine::Runtime::CreateDetached("Raptor");  // A template: tagged, never updated.
        creature->tag = "Enemy";

        for (int i = 0; i < 3; ++i) {
            GameObject* end = GameObject::Create("End");
            end->tag = "end";
            // The three end points get x 100, 150 and 200.
            end->transform()->SetPosition(Engine::Vector3(100.f + 50.f * static_cast<float>(i), 0, 100));
        }
        player = GameObject::Create("Player");
        player->tag = "Player";
        health = player->AddComponent<CountingHealth>();
        radar = player->AddComponent<RadarSystem_New>();
        // The order matters: the third child, index 2, is the one GameManager switches on for
        // levels that are multiples of 5.
        for (const char* n : {"Camera", "Body", "EveryFifth"}) {
            GameObject::Create(n)->transform()->SetParent(player->transform());
        }
        auto panel = [](const char* n) {
            GameObject* p = GameObject::Create(n);
            p->SetActive(false);
            return p;
        };
        failed = panel("Failed");
        succeeded = panel("Succeeded");
        // The button is nested two deep, matching the GetChild(0)->GetChild(0) path by which it is
        // reached.
        GameObject* inner = GameObject::Create("Inner");
        inner->transform()->SetParent(succeeded->transform());
        GameObject::Create("NextButton")->transform()->SetParent(inner->transform());
        gain = panel("Gain");
        zoom = GameObject::Create("Zoom");

        GameObject* manager = GameObject::Create("GameManager");
        spawner = manager->AddComponent<Quorvane::RandomObjects>();
        // Off until GameManager enables it two seconds into the level; left on, it would drop
        // creatures at once.
        spawner->SetEnabled(false);
        spawner->F_terrain = terrain;
        // Both entries start as the same creature, so a test can see the second one being replaced
        // by the bird.
        spawner->F_objectToPlace = {creature.get(), creature.get()};
        gm = manager->AddComponent<Quorvane::GameManager>();
        gm->F_player = player;
        gm->F_failed_panel = failed;
        gm->F_succed_panel = succeeded;
        gm->F_gainBtn = gain;
        gm->F_zoomBtn = zoom;
        auto label = [](const char* n) { return GameObject::Create(n)->AddComponent<Engine::Text>(); };
        gm->F_txtKill = label("Kills");
        gm->F_txtScore = label("Score");
        gm->F_txtTot = label("Total");
        gm->F_lvlTxt = label("Level");
        gm->F_lvlPrcntTxt = label("Progress");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    // Adding a half rounds to the nearest frame: 3.1 seconds are 186 frames even if the float
    // product falls just short of 186.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    // Kills every creature on the terrain the way a dying dinosaur does.
    int KillAll() {
        int n = 0;
        for (Engine::GameObject* e : Engine::GameObject::FindGameObjectsWithTag("Enemy")) {
            Engine::Destroy(e);
            ++n;
        }
        Quorvane::GameManager::dinoKilled += n;
        return n;
    }
    int EnemiesNow() const {
        return static_cast<int>(Engine::GameObject::FindGameObjectsWithTag("Enemy").size());
    }

    // Declared first and so destroyed last: the template below is released while the runtime still
    // exists.
    Engine::Runtime runtime;
    std::unique_ptr<Engine::GameObject> creature;
    // Filled by Build and null before it. The runtime's objects are not owned here, so after a
    // test destroys them these pointers must not be used until Build has run again.
    Engine::GameObject* terrain = nullptr;
    Engine::GameObject* player = nullptr;
    Engine::GameObject* failed = nullptr;
    Engine::GameObject* succeeded = nullptr;
    Engine::GameObject* gain = nullptr;
    Engine::GameObject* zoom = nullptr;
    CountingHealth* health = nullptr;
    RadarSystem_New* radar = nullptr;
    Quorvane::RandomObjects* spawner = nullptr;
    Quorvane::GameManager* gm = nullptr;
};

}  // namespace LevelTest
