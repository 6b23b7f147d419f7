#pragma once

namespace Engine {
class Registry;
}

namespace Quorvane {

// The level's components, by the names scenes use.
void RegisterLevelComponents(Engine::Registry& registry);

}  // namespace Quorvane
