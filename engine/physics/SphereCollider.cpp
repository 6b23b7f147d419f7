/*
 * Registers the sphere's centre and radius for reflection, after the fields of its collider base.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace Engine
