#pragma once

#include <memory>

#include "engine/geometry/Mesh.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A triangle mesh. Non-convex meshes suit static scenery and report the index of the triangle hit
// (counted across sub-meshes, see Mesh::SubMeshOfTriangle); a moving body needs `convex`, which
// wraps the vertices in their hull.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    std::shared_ptr<Mesh> sharedMesh;  ///< Read when the collider enters the world or the mesh changes.
    bool convex = false;               ///< Use the convex hull of the vertices.

    static void Describe(TypeInfo<MeshCollider>& t);
};

}  // namespace Engine
