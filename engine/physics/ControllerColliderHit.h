#pragma once

#include "engine/math/Vector.h"

namespace Engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One touch of a CharacterController::Move, delivered to the controller's behaviours once the move
// is done. Pointers are valid for the call only.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;      ///< What the capsule touched.
    Rigidbody* rigidbody = nullptr;    ///< Its body, or null.
    GameObject* gameObject = nullptr;  ///< The touched collider's object.
    Transform* transform = nullptr;    ///< The touched collider's transform.
    Vector3 point{0, 0, 0};            ///< World contact point.
    Vector3 normal{0, 0, 0};           ///< Unit surface normal, facing the capsule.
    Vector3 moveDirection{0, 0, 0};    ///< Unit direction of the part of the move that touched.
    float moveLength = 0.f;            ///< How far that part of the move went before the touch. [Limit: >= 0]
};

}  // namespace Engine
