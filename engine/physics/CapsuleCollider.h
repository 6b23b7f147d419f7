#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A capsule along one local axis; `height` includes both rounded ends.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    Vector3 center{0, 0, 0};  ///< Local centre.
    float radius = 0.5f;      ///< [Limit: >= 0]
    float height = 2.f;       ///< End to end; below 2 × radius it is a sphere. [Limit: >= 0]
    int direction = 1;        ///< Axis of the capsule: 0 X, 1 Y, 2 Z. [Limit: 0..2]

    static void Describe(TypeInfo<CapsuleCollider>& t);
};

}  // namespace Engine
