#include "game/kit/player/KitPlayerComponents.h"

#include "engine/reflect/Registry.h"
#include "game/kit/player/DamagePoint.h"
#include "game/kit/player/Health.h"

namespace Gunline {

void RegisterKitPlayerComponents(Engine::Registry& registry) {
    registry.Register<Health>("Health");
    registry.Register<DamagePoint>("DamagePoint");
}

}  // namespace Gunline
