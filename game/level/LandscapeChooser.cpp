/*
 * Picks one landscape root by level number, destroys the others, and wakes the one that is left.
 * Awake also hands that root's "Terrain" child to a RandomObjects on the same object, which reads
 * the field in its Start, so the choice has to be made before then.
 */
#include "game/level/LandscapeChooser.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/frontend/MainMenu.h"
#include "game/level/RandomObjects.h"

namespace Quorvane {

int LandscapeChooser::IndexFor(int level, int levelsEach, int count) {
    if (count <= 0)
        return -1;
    // Integer division groups the levels. With levelsEach 10 and count 3, level 10 gives 9 / 10 =
    // 0, level 11 gives 1, and level 45 gives 4, clamped to 2.
    return std::clamp((std::max(level, 1) - 1) / std::max(levelsEach, 1), 0, count - 1);
}

void LandscapeChooser::Awake() {
    const int pick = IndexFor(MainMenu::currentLevel, levelsEach, static_cast<int>(landscapes.size()));
    if (pick < 0) {
        Engine::Log::Error("LandscapeChooser has no landscapes. Error in: " + name());
        return;
    }
    Engine::GameObject* chosenRoot = landscapes[static_cast<size_t>(pick)].Get();
    for (size_t i = 0; i < landscapes.size(); ++i)
        if (Engine::GameObject* other = landscapes[i].Get(); other && other != chosenRoot)
            Engine::Destroy(other);
    if (!chosenRoot) {
        Engine::Log::Error("LandscapeChooser's landscape " + std::to_string(pick) +
                           " is missing. Error in: " + name());
        return;
    }
    chosenName = chosenRoot->name;
    chosenRoot->SetActive(true);
    if (RandomObjects* spawner = GetComponent<RandomObjects>())
        if (Engine::Transform* terrain = chosenRoot->transform()->Find("Terrain"))
            spawner->F_terrain = terrain->gameObject();
}

void LandscapeChooser::Describe(Engine::TypeInfo<LandscapeChooser>& t) {
    t.Field("landscapes", &LandscapeChooser::landscapes).Field("levelsEach", &LandscapeChooser::levelsEach);
}

}  // namespace Quorvane
