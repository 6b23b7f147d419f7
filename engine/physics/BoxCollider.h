#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A box aligned with its object's axes, scaled by the object's scale.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    Vector3 center{0, 0, 0};  ///< Local centre of the box.
    Vector3 size{1, 1, 1};    ///< Local edge lengths. [Limit: >= 0]

    static void Describe(TypeInfo<BoxCollider>& t);
};

}  // namespace Engine
