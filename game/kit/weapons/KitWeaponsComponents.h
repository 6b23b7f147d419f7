#pragma once

namespace Engine {
class Registry;
}

namespace Gunline {

// The weapon components, by the names scenes and templates use.
void RegisterKitWeaponComponents(Engine::Registry& registry);

}  // namespace Gunline
