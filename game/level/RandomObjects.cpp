/*
 * Measures the terrain and sets the kill target in Start, then lets Update drop the current wave
 * and decide what follows. The kill count comes from outside through GameManager's static
 * dinoKilled, and the win goes back the same way through level_clear. Between the two, a new wave
 * starts once no object tagged "Enemy" is left.
 */
#include "game/level/RandomObjects.h"

#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/render/Terrain.h"
#include "game/frontend/MainMenu.h"
#include "game/level/GameManager.h"
#include "game/shared/StoredProgress.h"

namespace Quorvane {

void RandomObjects::Start() {
    const Engine::Terrain* terrain = F_terrain ? F_terrain->GetComponent<Engine::Terrain>() : nullptr;
    if (!terrain) {
        Engine::Log::Error("RandomObjects has no terrain. Error in: " + name());
    } else {
        const Engine::Vector3 size = terrain->worldBounds().size();
        const Engine::Vector3 at = F_terrain->transform()->position();
        terrainWidth = static_cast<int>(size.x);
        terrainLength = static_cast<int>(size.z);
        terrainPosX = static_cast<int>(at.x) - 40;
        terrainPosZ = static_cast<int>(at.z) - 40;
    }
    player = Engine::GameObject::FindWithTag("Player");
    currentObjects = 1;
    // From level 20 on the bird takes the second template's place; the size check keeps the index
    // valid.
    if (MainMenu::currentLevel >= 20 && F_objectToPlace.size() >= 2)
        F_objectToPlace[1] = F_birdObj;
    numberOfObjects = Engine::SceneManager::activeSceneIndex() == 0 ? 10 : 3;
    temp = numberOfObjects;
    // A level outside 1..30 (a damaged store, a stray caller) would ask for waves without end.
    noToKill = StoredProgress::Playable(MainMenu::currentLevel) + 3;
    nextW = true;
    spawnNext = true;
    lvlPrecnt = 0.f;
    wavesStarted = 1;
}

void RandomObjects::Update() {
    // Start has made noToKill at least 4, so this does not divide by zero. One kill of 4 gives 25;
    // without the casts the integer division would give 0.
    lvlPrecnt = static_cast<float>(GameManager::dinoKilled) / static_cast<float>(noToKill) * 100.f;

    // The 40 taken off in Start is added back at the near edge only: a terrain at 0 that is 500
    // wide gives x from 0 up to 460.
    if (currentObjects <= temp && spawnNext) {
        const int x = Engine::Random::Range(terrainPosX + 40, terrainPosX + terrainWidth);
        const int z = Engine::Random::Range(terrainPosZ + 40, terrainPosZ + terrainLength);
        const int pick = Engine::Random::Range(0, static_cast<int>(F_objectToPlace.size()));
        Engine::GameObject* original =
            F_objectToPlace.empty() ? nullptr : F_objectToPlace[static_cast<size_t>(pick)].Get();
        if (original) {
            Engine::Instantiate(original, Engine::Vector3(static_cast<float>(x), 23.f, static_cast<float>(z)),
                                Engine::Quat::Identity());
            ++droppedTotal;
        }
        // Counts even when the template was empty, so the wave still ends: with temp 3 the counter
        // runs 1, 2, 3, and at 4 the other branch closes the wave.
        currentObjects += 1;
    } else {
        spawnNext = false;
        currentObjects = 1;
    }

    if (GameManager::dinoKilled == noToKill) {
        GameManager::level_clear = true;
    } else if (!AnyEnemyLeft()) {
        NextWave();
        nextW = true;
    }
}

void RandomObjects::NextWave() {
    if (!nextW)
        return;
    // The upper bound is excluded, as the index draw in Update also relies on, hence the + 1. With
    // 4 to kill and 1 killed, the wave is 1 to 3 strong.
    temp = Engine::Random::Range(1, noToKill - GameManager::dinoKilled + 1);
    spawnNext = true;
    currentObjects = 1;
    nextW = false;
    ++wavesStarted;
}

bool RandomObjects::AnyEnemyLeft() const {
    return Engine::GameObject::FindWithTag("Enemy") != nullptr;
}

void RandomObjects::Describe(Engine::TypeInfo<RandomObjects>& t) {
    t.Field("F_terrain", &RandomObjects::F_terrain)
        .Field("F_objectToPlace", &RandomObjects::F_objectToPlace)
        .Field("F_birdObj", &RandomObjects::F_birdObj)
        .Message("NextWave", &RandomObjects::NextWave);
}

}  // namespace Quorvane
