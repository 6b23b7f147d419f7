/*
 * Looks the current level up in the list once, in Awake, and gives that one answer to each object;
 * an empty list switches them all off.
 */
#include "game/level/LevelOnly.h"

#include <algorithm>

#include "game/frontend/MainMenu.h"

namespace Quorvane {

void LevelOnly::Awake() {
    const bool here = std::find(levels.begin(), levels.end(), MainMenu::currentLevel) != levels.end();
    for (const Engine::Ref<Engine::GameObject>& object : objects) {
        if (object)
            object->SetActive(here);
    }
}

void LevelOnly::Describe(Engine::TypeInfo<LevelOnly>& t) {
    t.Field("levels", &LevelOnly::levels).Field("objects", &LevelOnly::objects);
}

}  // namespace Quorvane
