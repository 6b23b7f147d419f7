/*
 * Gathers the running level's state from its GameManager, from the components beside it and from
 * static counters, and packs it into JSON. The small queries and Build share one cached controller
 * lookup, and nothing here changes the level.
 */
#include "app/LevelReport.h"

#include "app/KillTally.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenu.h"
#include "game/level/GameManager.h"
#include "game/level/LandscapeChooser.h"
#include "game/level/RandomObjects.h"

namespace Quorvane {

namespace {
// The running level's controller, found once per scene: the run loop asks every frame.
GameManager* Controller() {
    // The static outlives the scene, so a new search happens only once this reference tests empty.
    // While no controller exists, each call searches again.
    static Engine::Ref<GameManager> found;
    if (!found)
        found = Engine::FindObjectOfType<GameManager>();
    return found.Get();
}
}  // namespace

bool LevelReport::OutcomeShown() {
    const GameManager* gm = Controller();
    return gm && std::string_view(gm->panelShown()) != "none";
}

int LevelReport::Waves() {
    static Engine::Ref<RandomObjects> spawner;
    if (!spawner)
        if (GameManager* gm = Controller())
            spawner = gm->GetComponent<RandomObjects>();
    // A disabled spawner counts as 0 here, whereas Build reports its waves whether or not it is
    // enabled.
    return spawner && spawner->enabled() ? spawner->waves() : 0;
}

int LevelReport::Kills() {
    return GameManager::dinoKilled;
}

const char* LevelReport::Panel() {
    const GameManager* gm = Controller();
    return gm ? gm->panelShown() : "none";
}

Engine::Json LevelReport::Build() {
    GameManager* gm = Controller();
    if (!gm)
        return nullptr;
    RandomObjects* spawner = gm->GetComponent<RandomObjects>();
    Engine::Json level;
    level["number"] = MainMenu::currentLevel;
    const LandscapeChooser* chooser = gm->GetComponent<LandscapeChooser>();
    level["landscape"] = chooser ? chooser->chosen() : std::string();
    level["dinoKilled"] = GameManager::dinoKilled;
    // Derived from the level number: level 1 gives 4 and level 30 gives 33.
    level["killTarget"] = MainMenu::currentLevel + 3;
    level["levelClearSeen"] = gm->levelClearSeen();
    level["levelFailedSeen"] = gm->levelFailedSeen();
    level["panel"] = gm->panelShown();
    level["progressLabel"] = gm->F_lvlPrcntTxt ? gm->F_lvlPrcntTxt->text : std::string();
    level["enemiesAlive"] = Engine::GameObject::FindGameObjectsWithTag("Enemy").size();
    level["enemiesDropped"] = spawner ? spawner->dropped() : 0;
    level["waves"] = spawner ? spawner->waves() : 0;
    // Created empty first, so the key is an empty object, not missing, when no kill has been
    // credited.
    level["killsByWeapon"] = Engine::Json::object();
    for (const auto& [weapon, count] : KillTally::ByWeapon())
        level["killsByWeapon"][weapon] = count;
    return level;
}

}  // namespace Quorvane
