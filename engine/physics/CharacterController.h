#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// What a CharacterController::Move touched; combine with |.
enum CollisionFlags : int {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

// An upright capsule moved only by Move: it sweeps through the world, slides along what it
// touches, climbs steps up to `stepOffset` and stands on slopes up to `slopeLimit`. It blocks
// bodies and rays like any collider and enters triggers like a body. Its rotation is ignored.
class CharacterController : public Collider {
public:
    CharacterController() : Collider(ColliderShape::Controller) {}

    float slopeLimit = 45.f;         ///< Steepest walkable ground, degrees. [Limit: 0..90]
    float stepOffset = 0.3f;         ///< Tallest step climbed while walking. [Limit: 0..height]
    float skinWidth = 0.08f;         ///< Gap kept to surfaces. [Limit: > 0]
    float minMoveDistance = 0.001f;  ///< Shorter moves do nothing. [Limit: >= 0]
    Vector3 center{0, 0, 0};         ///< Capsule centre relative to the object's position.
    float radius = 0.5f;             ///< [Limit: > 0]
    float height = 2.f;              ///< End to end, at least 2 × radius. [Limit: > 0]

    // Moves by `motion` (world metres), returns what it touched, then calls
    // OnControllerColliderHit on the object's behaviours for each touch.
    CollisionFlags Move(Vector3 motion);

    bool isGrounded() const { return grounded; }
    // Displacement of the last move over the frame time it ran in (fixed step inside FixedUpdate).
    Vector3 velocity() const { return lastVelocity; }
    CollisionFlags collisionFlags() const { return lastFlags; }

    static void Describe(TypeInfo<CharacterController>& t);

private:
    bool grounded = false;
    Vector3 lastVelocity{0, 0, 0};
    CollisionFlags lastFlags = kCollisionNone;
};

}  // namespace Engine
