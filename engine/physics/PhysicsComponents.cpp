/*
 * Registers the concrete physics components with the given registry, each under a name equal to
 * its class name.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/reflect/Registry.h"

namespace Engine {

// A new component type needs its own line here. Collider has none: its constructor is protected,
// so only derived classes can be created.
void RegisterPhysicsComponents(Registry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<TerrainCollider>("TerrainCollider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<CharacterController>("CharacterController");
}

}  // namespace Engine
