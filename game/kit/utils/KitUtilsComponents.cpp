/*
 * Registers EmptyHost with the engine's registry under the name "EmptyHost".
 */
#include "game/kit/utils/KitUtilsComponents.h"

#include "engine/reflect/Registry.h"
#include "game/kit/utils/EmptyHost.h"

namespace Gunline {

void RegisterKitUtilsComponents(Engine::Registry& registry) {
    registry.Register<EmptyHost>("EmptyHost");
}

}  // namespace Gunline
