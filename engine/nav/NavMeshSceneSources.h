#pragma once

#include "engine/nav/NavMeshBuildInput.h"

namespace Engine {

// Collects the bake's sources from the running scene's static colliders: every enabled terrain is
// walkable ground; a box, sphere, capsule or mesh collider counts when its object or a parent carries
// a NavMeshSource, as walkable or obstacle by its mode. Triggers and colliders that move with a
// Rigidbody are never baked.
class NavMeshSceneSources {
public:
    // Replaces the sources of `input`, keeping its settings.
    static void Gather(NavMeshBuildInput& input);
};

}  // namespace Engine
