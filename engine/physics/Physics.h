#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One query hit. Pointers are valid for the current call and frame only; keep a Ref to hold on.
struct RaycastHit {
    Vector3 point{0, 0, 0};          ///< World position of the hit.
    Vector3 normal{0, 0, 0};         ///< Unit surface normal, facing the query.
    float distance = 0.f;            ///< From the origin along the direction. [Limit: >= 0]
    Collider* collider = nullptr;    ///< Null when nothing was hit.
    Transform* transform = nullptr;  ///< The hit body's transform, else the collider's.
    Rigidbody* rigidbody = nullptr;  ///< The collider's body, or null.
    int triangleIndex = -1;          ///< Triangle of a non-convex mesh across sub-meshes, else -1.
};

// Queries and settings of the physics world that is running (see PhysicsWorld). Queries see
// poses as of the last step, the end of the last frame or the last SyncTransforms().
// Without a world every query finds nothing.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = Layers::kIgnoreRaycast;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    static inline Vector3 gravity{0.f, -9.81f, 0.f};  ///< m/s², read at every step.
    static inline bool queriesHitTriggers = true;     ///< What QueryTriggerInteraction::UseGlobal means.
    static inline bool autoSyncTransforms = false;    ///< Every query first reads moved transforms.

    // The nearest hit along the ray. A ray that starts inside a collider does not hit it.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hit on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray, once each at its nearest hit, nearest first; `hits` is cleared and
    // refilled (its capacity is kept). Returns the count.
    static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider a sphere of `radius` meets while moving along the ray; `distance` is how far
    // the sphere's centre travelled. Colliders the sphere already overlaps at the start are skipped.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, in creation order; `results` is cleared and
    // refilled (its capacity is kept). Returns the count.
    static int OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: which layers' colliders touch each other (all, at first).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit i of layer n's mask: layer n collides with layer i.
    static uint32_t LayerCollisionMask(int layer) {
        return collisionMasks()[static_cast<size_t>(layer & 31)];
    }
    // Changes whenever the matrix changes, so the world knows to refilter its pairs.
    static uint64_t layerMatrixVersion() { return matrixVersion; }

    // Pushes moved transforms of static colliders, kinematic bodies and controllers into the world.
    static void SyncTransforms();
    // Default gravity, matrix and flags (between tests).
    static void ResetSettings();

private:
    static std::array<uint32_t, Layers::kCount>& collisionMasks();
    static inline uint64_t matrixVersion = 1;
};

}  // namespace Engine
