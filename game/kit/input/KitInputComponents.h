#pragma once

namespace Engine {
class Registry;
}

namespace Gunline {

// The kit's input and settings components, by the names scenes use.
void RegisterKitInputComponents(Engine::Registry& registry);

}  // namespace Gunline
