#pragma once

namespace Engine {

class Registry;

// Registers every collider kind, Rigidbody and CharacterController for scenes and Instantiate.
void RegisterPhysicsComponents(Registry& registry);

}  // namespace Engine
