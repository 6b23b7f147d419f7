/*
 * Registers the box's centre and size under string names, with Collider as base.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

}  // namespace Engine
