#pragma once

#include "engine/core/Behaviour.h"
#include "engine/geometry/Bounds.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

class Rigidbody;
struct ColliderEntry;

// The kinds of collider, so the physics world builds shapes without run-time type checks.
enum class ColliderShape { Box, Sphere, Capsule, Mesh, Terrain, Controller };

// A shape in the physics world while it is enabled on an active object. Without a Rigidbody on
// itself or a parent it is static: moving its transform moves it at the next step. Changes to
// its fields (size, trigger flag, the object's layer) take effect at the next step or
// Physics::SyncTransforms().
class Collider : public Behaviour {
public:
    bool isTrigger = false;  ///< Overlaps are reported instead of blocking.

    ColliderShape shape() const { return kind; }
    // World-space box around the shape; empty (zero extents at the position) while not in a world.
    Bounds bounds() const;
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Collider>& t);

protected:
    explicit Collider(ColliderShape shapeKind) : kind(shapeKind) {}

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class CharacterController;
    ColliderShape kind;
    ColliderEntry* entry = nullptr;  // Owned by the world; null while outside it.
};

}  // namespace Engine
