/*
 * Turns the level's running kill counter into counts per weapon by crediting each frame's increase
 * to the weapon held at the end of that frame.
 */
#include "app/KillTally.h"

#include "engine/core/GameObject.h"
#include "game/kit/weapons/WeaponsManager.h"
#include "game/level/GameManager.h"

namespace Quorvane {

void KillTally::EndOfFrame() {
    const int kills = GameManager::dinoKilled;
    if (kills < killsSeen)
        byWeapon.clear();  // A new level started.
    if (kills > killsSeen) {
        Engine::GameObject* weapon = Gunline::WeaponsManager::weaponGo.Get();
        byWeapon[weapon ? weapon->name : std::string("none")] += kills - killsSeen;
    }
    killsSeen = kills;
}

}  // namespace Quorvane
