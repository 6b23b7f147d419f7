#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

struct BodyEntry;

// How AddForce and its relatives apply their vector.
enum class ForceMode {
    Force,          ///< Newtons, spread over the next step (mass matters).
    Acceleration,   ///< m/s², spread over the next step (mass ignored).
    Impulse,        ///< N·s, at once (mass matters).
    VelocityChange  ///< m/s, at once (mass ignored).
};

// Axes a body may not move along or turn about (world axes); combine with |.
enum RigidbodyConstraints : int {
    kConstraintNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Makes the colliders on its object and below it one moving body. The physics step writes the
// body's pose into the transform; setting the transform teleports the body. A kinematic body
// follows its transform and pushes others without being pushed. Field changes apply at the next
// step, or at once when a force or velocity call needs them.
class Rigidbody : public Behaviour {
public:
    float mass = 1.f;                              ///< kg. [Limit: > 0]
    float drag = 0.f;                              ///< Linear damping per second. [Limit: >= 0]
    float angularDrag = 0.05f;                     ///< Angular damping per second. [Limit: >= 0]
    bool useGravity = true;                        ///< Physics::gravity acts on it.
    bool isKinematic = false;                      ///< Moved by its transform only.
    int constraints = kConstraintNone;             ///< RigidbodyConstraints bits.
    float maxAngularVelocity = 7.f;                ///< rad/s. [Limit: >= 0]
    Quaternion inertiaTensorRotation{1, 0, 0, 0};  ///< Turns the principal axes of inertia in the body.

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  ///< rad/s, world axes.
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;  ///< Diagonal in the principal axes, kg·m².

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A torque in the body's own axes.
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, scaled down linearly to nothing at `radius` (0: no
    // fall-off) measured to the body's nearest point; `upwardsModifier` moves the apparent centre
    // that far down, so the push also lifts. Bodies beyond `radius` are left alone.
    void AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic moves: the transform takes the pose, the step turns it into a velocity.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    BodyEntry* entry = nullptr;  // Owned by the world; null while outside it.
    // Kept while outside a world, handed to the body when it is created.
    Vector3 pendingVelocity{0, 0, 0};
    Vector3 pendingAngularVelocity{0, 0, 0};
};

}  // namespace Engine
