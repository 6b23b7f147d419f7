/*
 * Binds each creature component class to the string that identifies it in the registry, all in one
 * call.
 */
#include "game/creatures/CreatureComponents.h"

#include "engine/reflect/Registry.h"
#include "game/creatures/BirdAI.h"
#include "game/creatures/CreatureFall.h"
#include "game/creatures/DinoAnims.h"
#include "game/creatures/PathContainer.h"
#include "game/creatures/PathFinding.h"
#include "game/creatures/RadarSystem_New.h"
#include "game/creatures/demage_player.h"
#include "game/creatures/destroy_death.h"
#include "game/creatures/destroyme.h"
#include "game/creatures/hoMove.h"
#include "game/creatures/playdeadanim.h"

namespace Quorvane {

// The strings are what scenes refer to, so changing one breaks the scenes that use it, while a
// class can be renamed freely if its string stays. A new creature component needs a line here
// before a scene can name it.
void RegisterCreatureComponents(Engine::Registry& registry) {
    registry.Register<playdeadanim>("playdeadanim");
    registry.Register<RadarSystem_New>("RadarSystem_New");
    registry.Register<BirdAI>("BirdAI");
    registry.Register<destroyme>("destroyme");
    registry.Register<destroy_death>("destroy_death");
    registry.Register<PathContainer>("PathContainer");
    registry.Register<hoMove>("hoMove");
    registry.Register<PathFinding>("PathFinding");
    registry.Register<DinoAnims>("DinoAnims");
    registry.Register<demage_player>("demage_player");
    registry.Register<CreatureFall>("CreatureFall");
}

}  // namespace Quorvane
