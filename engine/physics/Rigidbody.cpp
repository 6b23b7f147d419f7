/*
 * Passes a component's velocities, forces and pose queries to the Bullet body held by its entry
 * while it is in a world. Without an entry, velocities are kept in pending fields, poses come from
 * the transform and forces are dropped. Calls that push, wake or put the body to sleep go through
 * Dynamic, which brings Bullet's settings up to date first. MovePosition and MoveRotation write to
 * the transform instead, and the world picks that up before a fixed step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {

// The body as Bullet has it, with this component's latest field values applied; null while outside a
// world or kinematic (forces do nothing then).
btRigidBody* Dynamic(BodyEntry* entry) {
    if (!entry)
        return nullptr;
    // Must come before kinematic is read, since the entry holds the settings last given to Bullet.
    // An entry is taken to imply a current world.
    PhysicsWorld::Current()->impl().ApplyBodySettings(*entry);
    return entry->kinematic ? nullptr : entry->body.get();
}

// Inertia tensor in world axes applied to `v`.
btVector3 WorldInertiaTimes(const BodyEntry& e, const btVector3& v) {
    // localInertia holds one value per body axis, so v is turned into body axes, scaled and turned
    // back. With inertia (1, 2, 3) and a body turned 90° about z, world x lies along body y, so
    // (1, 0, 0) becomes (2, 0, 0).
    const btMatrix3x3& basis = e.body->getWorldTransform().getBasis();
    return basis * ((basis.transpose() * v) * e.localInertia);
}

}  // namespace

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("inertiaTensorRotation", &Rigidbody::inertiaTensorRotation);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Add(this);
}

void Rigidbody::OnDisable() {
    // The entry is missing if the body never joined a world, and the world may already be gone.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && entry)
        w->Remove(this);
}

Vector3 Rigidbody::velocity() const {
    return entry ? FromBt(entry->body->getLinearVelocity()) : pendingVelocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    // A kinematic body in a world takes neither branch, so the value is dropped. Setting zero does
    // not wake a sleeping body.
    if (btRigidBody* b = Dynamic(entry)) {
        b->setLinearVelocity(ToBt(v));
        if (v != Vector3(0, 0, 0))
            b->activate(true);
    } else if (!entry) {
        pendingVelocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return entry ? FromBt(entry->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    // Scales the vector down but keeps its axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
    // A negative limit counts as 0. The cap also applies to the pending value.
    const float limit = std::max(maxAngularVelocity, 0.f);
    if (glm::length(w) > limit && glm::length(w) > 0.f)
        w *= limit / glm::length(w);
    if (btRigidBody* b = Dynamic(entry)) {
        b->setAngularVelocity(ToBt(w));
        if (w != Vector3(0, 0, 0))
            b->activate(true);
    } else if (!entry) {
        pendingAngularVelocity = w;
    }
}

Vector3 Rigidbody::position() const {
    if (!entry)
        return transform()->position();
    // The body pose is the transform's pose times offset, so the inverse offset leads back. With
    // an offset of (0, 1, 0), an unrotated body at y = 5 means a transform at y = 4.
    return FromBt((entry->body->getWorldTransform() * entry->offset.inverse()).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!entry)
        return transform()->rotation();
    return FromBt((entry->body->getWorldTransform() * entry->offset.inverse()).getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet puts a body's origin at its centre of mass, so offset is not undone here.
    return entry ? FromBt(entry->body->getCenterOfMassPosition()) : transform()->position();
}

Vector3 Rigidbody::inertiaTensor() const {
    return entry ? FromBt(entry->localInertia) : Vector3(0, 0, 0);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Dynamic(entry);
    if (!b)
        return;
    // A sleeping body is not simulated, so it has to be woken for the push to show.
    b->activate(true);
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division by it: 3 on a mass of 4 is applied as
            // 12 and accelerates by 3.
            b->applyCentralForce(f * entry->mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so the factor that holds locked axes still must be
            // applied by hand; Bullet's force and impulse calls apply it themselves.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(Quat::Rotate(rotation(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Dynamic(entry);
    if (!b)
        return;
    b->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The torque for a wanted angular acceleration is inertia times that acceleration, in
            // world axes.
            b->applyTorque(WorldInertiaTimes(*entry, t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(Quat::Rotate(rotation(), torque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* b = Dynamic(entry);
    if (!b)
        return;
    b->activate(true);
    const btVector3 f = ToBt(force);
    // Bullet wants the point relative to the centre of mass; the push turns the body by arm ×
    // force.
    const btVector3 arm = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * entry->mass, arm);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // For a mass of 2, a change of 3 becomes an impulse of 6, which moves the centre of
            // mass by 3 per second; the spin still depends on the inertia.
            b->applyImpulse(f * entry->mass, arm);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = Dynamic(entry);
    if (!b)
        return;
    btVector3 mn, mx;
    b->getAabb(mn, mx);
    // The blast acts on the point of the body's world box nearest to its centre, which is the
    // centre itself when that lies in the box.
    const Vector3 nearest = glm::clamp(position, FromBt(mn), FromBt(mx));
    const float distance = glm::length(nearest - position);
    if (radius > 0.f && distance > radius)
        return;
    // Falls off linearly: radius 10 and distance 4 give 0.6. A radius of 0 or less means no limit
    // and full strength.
    const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    // Seen from a centre lowered by the modifier, the push also points up.
    const Vector3 apparent = position - Vector3(0.f, upwardsModifier, 0.f);
    // With the blast at the origin, nearest at (3, 0, 0) and a modifier of 4, the direction is (3,
    // 4, 0) / 5. Distance and falloff still use the real centre.
    Vector3 dir = Vec::Normalized(nearest - apparent);
    // A blast inside the box with no modifier has no direction, so it pushes towards the centre of
    // mass, or straight up if that coincides too.
    if (dir == Vector3(0, 0, 0))
        dir = Vec::Normalized(worldCenterOfMass() - apparent);
    if (dir == Vector3(0, 0, 0))
        dir = Vector3(0, 1, 0);
    AddForceAtPosition(dir * (explosionForce * falloff), nearest, mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    transform()->SetPosition(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    transform()->SetRotation(q);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Dynamic(entry);
    if (!b)
        return;
    // Cleared first, so that a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Dynamic(entry))
        b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Reads the settings last given to Bullet without refreshing them; a kinematic body or one
    // outside a world is never reported as asleep.
    return entry && !entry->kinematic && entry->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace Engine
