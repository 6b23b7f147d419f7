#pragma once

namespace Engine {
class Registry;
}

namespace Gunline {

// The kit utilities' components, by the names scenes use.
void RegisterKitUtilsComponents(Engine::Registry& registry);

}  // namespace Gunline
