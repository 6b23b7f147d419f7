/*
 * Registers the capsule's dimensions and axis under string names, with Collider as base.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    // Renaming a member leaves its registered string unchanged.
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace Engine
