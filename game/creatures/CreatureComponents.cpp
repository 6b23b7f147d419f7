#include "game/creatures/CreatureComponents.h"

#include "engine/reflect/Registry.h"
#include "game/creatures/BirdAI.h"
#include "game/creatures/RadarSystem_New.h"
#include "game/creatures/destroy_death.h"
#include "game/creatures/destroyme.h"
#include "game/creatures/playdeadanim.h"

namespace Quorvane {

void RegisterCreatureComponents(Engine::Registry& registry) {
    registry.Register<playdeadanim>("playdeadanim");
    registry.Register<RadarSystem_New>("RadarSystem_New");
    registry.Register<BirdAI>("BirdAI");
    registry.Register<destroyme>("destroyme");
    registry.Register<destroy_death>("destroy_death");
}

}  // namespace Quorvane
