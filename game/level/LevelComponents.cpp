/*
 * Ties each component class to the string the registry knows it by, so renaming a class must leave
 * its string alone or scenes using it stop matching.
 */
#include "game/level/LevelComponents.h"

#include "engine/reflect/Registry.h"
#include "game/level/GameManager.h"
#include "game/level/LevelOnly.h"
#include "game/level/LandscapeChooser.h"
#include "game/level/RandomObjects.h"

namespace Quorvane {

void RegisterLevelComponents(Engine::Registry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<RandomObjects>("RandomObjects");
    registry.Register<LevelOnly>("LevelOnly");
    registry.Register<LandscapeChooser>("LandscapeChooser");
}

}  // namespace Quorvane
