#pragma once

#include <array>
#include <span>

#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
    Vector3 point{0, 0, 0};   ///< World position, midway between the two surfaces.
    Vector3 normal{0, 0, 0};  ///< Unit, pointing from the other collider towards this one.
    float separation = 0.f;   ///< Negative while the surfaces overlap. [Limit: <= a few centimetres]
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of a contact that just began. Pointers are valid
// for the call only.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Vector3 relativeVelocity{0, 0, 0};  ///< The other side's velocity minus ours at first touch, m/s.
    Collider* collider = nullptr;       ///< The other collider.
    Rigidbody* rigidbody = nullptr;     ///< The other collider's body, or null.
    GameObject* gameObject = nullptr;   ///< The other collider's object.
    Transform* transform = nullptr;     ///< The other body's transform, else the other collider's.
    std::array<ContactPoint, kMaxContacts> contactBuffer{};
    int contactCount = 0;  ///< [Limit: 0..kMaxContacts]

    std::span<const ContactPoint> contacts() const {
        return {contactBuffer.data(), static_cast<size_t>(contactCount)};
    }
};

}  // namespace Engine
