#pragma once

// Private to engine/physics: the Bullet side of the world. Nothing outside this folder includes it.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace Engine {

class CharacterController;
class Rigidbody;
class Transform;
struct BodyEntry;

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// What a Bullet object's user pointer names: enough for the pair filter to decide alone.
struct WorldObject {
    enum class Kind : uint8_t { Collider, Body };
    explicit WorldObject(Kind k) : kind(k) {}
    Kind kind;
    int layer = 0;
    bool trigger = false;
    bool moves = false;           ///< Has a body or is a controller: may raise contacts.
    bool dynamic = false;         ///< A non-kinematic body: pushed by the solver.
    const void* group = nullptr;  ///< Objects of one body never pair.
};

// The shape-defining values of a collider, compared each sync to notice edits.
struct ShapeParams {
    ColliderShape kind = ColliderShape::Box;
    Vector3 center{0, 0, 0};
    Vector3 dims{0, 0, 0};  ///< Box size; sphere (radius); capsule (radius, height, direction).
    Vector3 scale{1, 1, 1};
    const void* data = nullptr;
    uint64_t version = 0;
    bool convex = false;
    bool operator==(const ShapeParams&) const = default;
};

enum class EntryRole : uint8_t {
    Static,      ///< Own object, posed from its transform when that moves.
    Follower,    ///< Own object riding on a body (triggers, non-convex meshes).
    BodyPart,    ///< A child of its body's shape.
    Controller,  ///< A character controller's capsule.
};

// A capsule whose size changes without a new allocation (crouching resizes every frame).
class ResizableCapsule final : public btCapsuleShape {
public:
    ResizableCapsule() : btCapsuleShape(0.5f, 1.f) {}
    void Resize(btScalar radius, btScalar halfHeight) {
        m_implicitShapeDimensions.setValue(radius, halfHeight, radius);
        m_collisionMargin = radius;
    }
};

struct ColliderEntry : WorldObject {
    ColliderEntry() : WorldObject(Kind::Collider) {}
    Collider* collider = nullptr;
    int64_t id = 0;
    EntryRole role = EntryRole::Static;
    BodyEntry* body = nullptr;
    int childIndex = -1;
    ShapeParams params;
    btTransform shapeOffset = btTransform::getIdentity();  ///< Shape pose in the collider transform's frame.
    btTransform partPose = btTransform::getIdentity();     ///< BodyPart: shape pose in the body frame.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::shared_ptr<const void> data;           ///< Keeps the mesh or terrain alive while Bullet reads it.
    std::unique_ptr<btCollisionObject> object;  ///< Every role but BodyPart.
};

struct BodyEntry : WorldObject {
    BodyEntry() : WorldObject(Kind::Body) {}
    Rigidbody* rb = nullptr;
    int64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderEntry*> parts;                ///< By child index of the body shape.
    std::vector<ColliderEntry*> followers;            ///< Triggers and meshes riding on it.
    btTransform offset = btTransform::getIdentity();  ///< Body frame in the transform's frame.
    btVector3 localInertia{0, 0, 0};
    // Settings as last given to Bullet.
    float mass = 1.f;
    bool kinematic = false;
    bool gravity = true;
    int constraints = 0;
    Quaternion inertiaRotation{1, 0, 0, 0};
    // Velocities at the start of the step, for the relative speed of new contacts.
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
};

// Decides which broad-phase pairs Bullet keeps: layers, bodies' own parts and who may raise events.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// One touching pair after a step, keyed by the two colliders' instance ids (a < b).
struct TouchPair {
    int64_t idA = 0;
    int64_t idB = 0;
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    const btPersistentManifold* manifold = nullptr;
    bool aIsBody0 = true;
    bool operator<(const TouchPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool SameKey(const TouchPair& o) const { return idA == o.idA && idB == o.idB; }
};

// A callback waiting for DispatchContacts.
struct ContactEvent {
    enum class Type : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    Type type = Type::TriggerEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    Collision forA;  ///< CollisionEnter only: what A's behaviours receive.
    Collision forB;
};

// Query and move filters.
struct QueryFilter {
    int layerMask = Physics::kDefaultRaycastLayers;
    bool hitTriggers = true;
};

struct SweepHit {
    bool hit = false;
    float distance = 0.f;  ///< Along the sweep direction.
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    ColliderEntry* entry = nullptr;
};

// One ray hit before it becomes a RaycastHit.
struct RayHitRecord {
    ColliderEntry* entry = nullptr;
    float fraction = 1.f;  ///< Along the ray from its start to its end. [Limit: 0..1]
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // Entries.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void DetachAll();
    bool BuildShape(ColliderEntry& e);
    void ReadParams(const Collider& c, ShapeParams& out) const;
    btTransform ColliderPose(const ColliderEntry& e) const;
    btTransform BodyPose(const BodyEntry& b) const;
    void RebuildBody(BodyEntry& b);
    void ApplyBodySettings(BodyEntry& b);
    void InsertBody(BodyEntry& b);
    void InsertObject(ColliderEntry& e);
    void Refilter(ColliderEntry& e);
    void RefilterBody(BodyEntry& b);
    void RefilterAll();
    void UpdateFilterInfo(ColliderEntry& e);
    void UpdateControllerShape(ColliderEntry& e);

    // Frame.
    void Sync();
    void Step(float dt);
    void ScanContacts();
    void Dispatch();
    void QueueExitsOf(ColliderEntry* e);

    // Queries.
    void AutoSync();
    float RayLength(const btVector3& origin, const btVector3& dir, float maxDistance) const;
    bool RaycastClosest(Vector3 origin, Vector3 dir, float length, const QueryFilter& f, RaycastHit& hit);
    int RaycastAll(Vector3 origin, Vector3 dir, float length, const QueryFilter& f,
                   std::vector<RaycastHit>& hits);
    bool SphereCast(Vector3 origin, float radius, Vector3 dir, float length, const QueryFilter& f,
                    RaycastHit& hit);
    int OverlapSphere(Vector3 center, float radius, const QueryFilter& f, std::vector<Collider*>& out);
    // Objects whose broad-phase box overlaps [min, max], into `candidates`.
    void QueryAabb(const btVector3& min, const btVector3& max);
    // Resolves the collider of a hit on `object` (a body's part by child index).
    ColliderEntry* EntryOf(const btCollisionObject* object, int childIndex) const;
    void FillHit(RaycastHit& hit, ColliderEntry* e, Vector3 point, Vector3 normal, float distance,
                 int triangle) const;

    // Character controller support.
    bool SweepController(ColliderEntry& self, const btVector3& from, const btVector3& dir, float distance,
                         SweepHit& out);
    btVector3 Depenetrate(ColliderEntry& self, btVector3 center);
    // Lifts a controller's capsule sunk deeper than a quarter of its radius into a terrain back onto it.
    btVector3 KeepAboveTerrain(ColliderEntry& self, btVector3 center);
    bool ProbeDown(ColliderEntry& self, const btVector3& from, float length, Vector3& normal);
    void PlaceController(ColliderEntry& self, const btVector3& center);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;

    std::vector<TouchPair> previousPairs;
    std::vector<TouchPair> currentPairs;
    std::vector<ContactEvent> events;
    std::vector<Collider*> rebuildQueue;
    std::vector<const btCollisionObject*> candidates;
    std::vector<ColliderEntry*> overlapFound;
    std::vector<RayHitRecord> rayHits;

    btSphereShape querySphere{0.5f};
    btCollisionObject querySphereObject;

    Vector3 appliedGravity{0, 0, 0};
    uint64_t appliedMatrixVersion = 0;
    bool dispatching = false;
};

}  // namespace Engine
