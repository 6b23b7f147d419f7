#pragma once

namespace Engine {
class Registry;
}

namespace Gunline {

// The health and damage components, by the names scenes use.
void RegisterKitPlayerComponents(Engine::Registry& registry);

}  // namespace Gunline
