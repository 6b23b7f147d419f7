#pragma once

namespace Engine {
class Registry;
}

namespace Quorvane {

// The front end's components, by the names scenes use.
void RegisterFrontendComponents(Engine::Registry& registry);

}  // namespace Quorvane
