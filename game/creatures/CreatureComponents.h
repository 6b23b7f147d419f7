#pragma once

namespace Engine {
class Registry;
}

namespace Quorvane {

// The creatures' components, by the names scenes use.
void RegisterCreatureComponents(Engine::Registry& registry);

}  // namespace Quorvane
