/*
 * Adds a collider to the current physics world on enable, removes it on disable, and reads its
 * bounds and body through the entry that world keeps for it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Add(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && entry)
        w->Remove(this);
}

Bounds Collider::bounds() const {
    if (!entry)
        return Bounds{transform()->position(), Vector3(0, 0, 0)};
    btVector3 mn, mx;
    if (entry->object) {
        entry->shape->getAabb(entry->object->getWorldTransform(), mn, mx);
    } else {
        // A collider without its own collision object is part of a body, so its pose is the body's
        // transform times the part's local pose.
        entry->shape->getAabb(entry->body->body->getWorldTransform() * entry->partPose, mn, mx);
    }
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry && entry->body ? entry->body->rb : nullptr;
}

void Collider::Describe(TypeInfo<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
}

}  // namespace Engine
