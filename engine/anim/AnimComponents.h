#pragma once

namespace Engine {

class Registry;

// Registers Animation and Animator for scenes, templates and Instantiate.
void RegisterAnimComponents(Registry& registry);

}  // namespace Engine
