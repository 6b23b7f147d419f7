/*
 * Ties the input manager and dropdown component types to string names in the caller's registry;
 * each string equals its class name.
 */
#include "game/kit/input/KitInputComponents.h"

#include "engine/reflect/Registry.h"
#include "game/kit/input/DropdownElement.h"
#include "game/kit/input/GNLInputManager.h"

namespace Gunline {

void RegisterKitInputComponents(Engine::Registry& registry) {
    registry.Register<GNLInputManager>("GNLInputManager");
    registry.Register<DropdownElement>("DropdownElement");
}

}  // namespace Gunline
