#include "engine/physics/MeshCollider.h"

#include "engine/geometry/GeometryFields.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

// "sharedMesh" reads like a renderer's mesh field, so a rock can collide with the mesh it draws.
void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>().Field("sharedMesh", &MeshCollider::sharedMesh).Field("convex", &MeshCollider::convex);
}

}  // namespace Engine
