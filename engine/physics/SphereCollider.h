#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    Vector3 center{0, 0, 0};  ///< Local centre.
    float radius = 0.5f;      ///< Local radius. [Limit: >= 0]

    static void Describe(TypeInfo<SphereCollider>& t);
};

}  // namespace Engine
