#include "engine/physics/MeshCollider.h"

namespace Engine {

// The mesh itself is handed over by whoever imports the model; scenes set only the flags.
void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>().Field("convex", &MeshCollider::convex);
}

}  // namespace Engine
