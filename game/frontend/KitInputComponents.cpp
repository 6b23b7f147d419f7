/*
 * Registers three input and camera components under the names given here.
 */
#include "game/frontend/KitInputComponents.h"

#include "engine/reflect/Registry.h"
#include "game/frontend/DropdownElement.h"
#include "game/frontend/GNLInputManager.h"
#include "game/frontend/SmoothFollow.h"

namespace Gunline {

void RegisterKitInputComponents(Engine::Registry& registry) {
    registry.Register<GNLInputManager>("GNLInputManager");
    registry.Register<DropdownElement>("DropdownElement");
    // This type lives in the other namespace, but its registered name carries no namespace prefix.
    registry.Register<Quorvane::SmoothFollow>("SmoothFollow");
}

}  // namespace Gunline
