/*
 * Answers ray, sphere-sweep and overlap queries against the running Bullet world and edits the
 * layer collision matrix. A public query finds the current world, syncs moved transforms if that
 * is switched on, and passes a filter to the matching PhysicsWorldImpl method; the directional
 * ones also normalise the direction and settle a finite length first. Bullet callbacks or the ray
 * caster then collect colliders, testing layer and trigger flag per collider, and FillHit turns
 * ray and sweep results into hit records. The scratch lists and the query sphere belong to the
 * world and are reused, so the queries that use them must not overlap on one world.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {

// Takes null so that a failed EntryOf lookup can be passed straight in. The collider's layer picks
// one bit of the mask: with layer 3 and mask 0b1000, shifting right by 3 leaves 1 and the collider
// passes, while mask 0b0111 leaves 0 and it is rejected.
bool Accepts(const ColliderEntry* e, const QueryFilter& f) {
    if (!e)
        return false;
    if (e->trigger && !f.hitTriggers)
        return false;
    return ((static_cast<unsigned>(f.layerMask) >> (e->collider->gameObject()->layer & 31)) & 1u) != 0;
}

// Whether a broad-phase object may hold an acceptable collider; a body's parts are checked per hit.
bool MayAccept(const btCollisionObject* o, const QueryFilter& f) {
    const auto* w = static_cast<const WorldObject*>(o->getUserPointer());
    if (!w)
        return false;
    // Parts of one body can differ in layer and trigger flag, so the body as a whole cannot be
    // ruled out here.
    if (w->kind == WorldObject::Kind::Body)
        return true;
    // The downcast relies on every WorldObject that is not a Body being a ColliderEntry.
    return Accepts(static_cast<const ColliderEntry*>(w), f);
}

QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.layerMask = layerMask;
    // UseGlobal is resolved once here, so a change to queriesHitTriggers affects later queries but
    // not a filter already built.
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}

// For a compound shape Bullet reports shape part -1 and puts the child's index in the triangle
// field. Any other hit gives -1, meaning no child.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// The triangle field is only a triangle number for a non-convex mesh with a shape part of 0 or
// more; with part -1 the same field holds a compound child index, so it must not leak out as a
// triangle.
int TriangleOf(const ColliderEntry* e, const btCollisionWorld::LocalShapeInfo* info) {
    const bool mesh = e->params.kind == ColliderShape::Mesh && !e->params.convex;
    return mesh && info && info->m_shapePart >= 0 ? info->m_triangleIndex : -1;
}

struct QueryRay final : RayCaster {
    QueryRay(const btVector3& from, const btVector3& to, const QueryFilter& f,
             std::vector<RayHitRecord>* all = nullptr)
        : RayCaster(from, to, all), filter(f) {}
    bool Accept(const ColliderEntry& e) const override { return Accepts(&e, filter); }
    QueryFilter filter;
};

// Keeps the nearest acceptable hit of a sphere sweep. Filtering happens twice: needsCollision
// drops whole objects cheaply, then addSingleResult checks the exact collider, which for a body is
// known only once a part is hit. `dir` is used to tell surfaces the sphere approaches from those
// it leaves.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const PhysicsWorldImpl& w, const QueryFilter& f, const btVector3& d)
        : world(w), filter(f), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = world.EntryOf(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
        // The facing test below compares against a world-space direction, so a normal given in the
        // object's local space is rotated first.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the sphere leaves or already overlaps does not stop it.
        if (!Accepts(e, filter) || r.m_hitFraction <= 0.f || n.dot(dir) >= 0.f)
            return m_closestHitFraction;
        // Rejected hits leave the closest fraction alone, so they cannot hide an acceptable
        // surface farther along.
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        entry = e;
        normal = n;
        point = r.m_hitPointLocal;
        triangle = TriangleOf(e, r.m_localShapeInfo);
        return r.m_hitFraction;
    }
    const PhysicsWorldImpl& world;
    QueryFilter filter;
    btVector3 dir;
    ColliderEntry* entry = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    int triangle = -1;
};

// Collects each object the broad phase visits; returning true keeps the walk going.
struct AabbCollector final : btBroadphaseRayCallback {
    explicit AabbCollector(std::vector<const btCollisionObject*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& found;
};

// Gathers the colliders that touch the query sphere. One collider can produce several contact
// points, so each entry is added only if it is not in the list yet.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorldImpl& w, const btCollisionObject* q, std::vector<ColliderEntry*>& out)
        : world(w), query(q), found(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the surfaces; exactly 0 still counts as touching.
        if (cp.getDistance() > 0.f)
            return 0.f;
        // The query sphere may arrive as either side of the pair, so the other side and its index
        // are chosen by comparing objects.
        const bool queryIs0 = w0->getCollisionObject() == query;
        ColliderEntry* e = queryIs0 ? world.EntryOf(w1->getCollisionObject(), index1)
                                    : world.EntryOf(w0->getCollisionObject(), index0);
        if (e && std::find(found.begin(), found.end(), e) == found.end())
            found.push_back(e);
        return 0.f;
    }
    const PhysicsWorldImpl& world;
    const btCollisionObject* query;
    std::vector<ColliderEntry*>& found;
};

PhysicsWorldImpl* Impl() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}

// Unit direction, or false for a zero vector.
bool Direction(Vector3 v, Vector3& out) {
    const float l = glm::length(v);
    // Written as a negated comparison so that a NaN length fails too; an infinite length is caught
    // by the second test.
    if (!(l > 1e-12f) || !std::isfinite(l))
        return false;
    out = v / l;
    return true;
}

}  // namespace

// ---- world side ------------------------------------------------------------------------------

void PhysicsWorldImpl::AutoSync() {
    if (Physics::autoSyncTransforms)
        Sync();
}

float PhysicsWorldImpl::RayLength(const btVector3& origin, const btVector3&, float maxDistance) const {
    // A little past the end, so a surface exactly at the end is hit: consecutive rays of a projectile
    // then cannot both miss a face on the point they share.
    if (std::isfinite(maxDistance))
        return maxDistance > 0.f ? maxDistance * (1.f + 1e-6f) + 1e-4f : 0.f;
    // An endless ray ends where the world's boxes end: Bullet needs two finite points.
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    float far = 0.f;
    // The bits of i choose minimum or maximum per axis: i = 5 (binary 101) gives max x, min y, max
    // z. No point of a box is farther from the origin than its farthest corner, so this length
    // suffices in any direction, even from outside the box.
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(),
                               (i & 4) ? mx.z() : mn.z());
        far = std::max(far, (corner - origin).length());
    }
    return far + 1.f;
}

void PhysicsWorldImpl::FillHit(RaycastHit& hit, ColliderEntry* e, Vector3 point, Vector3 normal,
                               float distance, int triangle) const {
    hit.point = point;
    hit.normal = Vec::Normalized(normal);
    hit.distance = distance;
    hit.collider = e->collider;
    hit.rigidbody = e->body ? e->body->rb : nullptr;
    // A hit on a body reports the transform that carries the Rigidbody, which may be a parent of
    // the collider's object.
    hit.transform =
        hit.rigidbody ? static_cast<Component*>(hit.rigidbody)->transform() : e->collider->transform();
    hit.triangleIndex = triangle;
}

// Expects `dir` to be a unit vector, so that a fraction of the segment times `length` is a
// distance in metres: fraction 0.25 of length 20 is a hit 5 m away. `hit` is written only when
// something was hit.
bool PhysicsWorldImpl::RaycastClosest(Vector3 origin, Vector3 dir, float length, const QueryFilter& f,
                                      RaycastHit& hit) {
    if (length <= 0.f)
        return false;
    QueryRay ray(ToBt(origin), ToBt(origin + dir * length), f);
    ray.Run(broadphase);
    if (!ray.hasHit)
        return false;
    const float distance = ray.closest.fraction * length;
    FillHit(hit, ray.closest.entry, origin + dir * distance, FromBt(ray.closest.normal), distance,
            ray.closest.triangle);
    return true;
}

int PhysicsWorldImpl::RaycastAll(Vector3 origin, Vector3 dir, float length, const QueryFilter& f,
                                 std::vector<RaycastHit>& hits) {
    if (length <= 0.f)
        return 0;
    rayHits.clear();
    QueryRay ray(ToBt(origin), ToBt(origin + dir * length), f, &rayHits);
    ray.Run(broadphase);
    // The ray caster's records are put in order of fraction here, since callers are promised the
    // nearest hit first.
    std::sort(rayHits.begin(), rayHits.end(),
              [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
    for (const RayHitRecord& r : rayHits) {
        const float distance = r.fraction * length;
        hits.emplace_back();
        FillHit(hits.back(), r.entry, origin + dir * distance, FromBt(r.normal), distance, r.triangle);
    }
    // This counts the whole vector, so it equals the number of new hits only because
    // Physics::RaycastAll clears `hits` beforehand.
    return static_cast<int>(hits.size());
}

bool PhysicsWorldImpl::SphereCast(Vector3 origin, float radius, Vector3 dir, float length,
                                  const QueryFilter& f, RaycastHit& hit) {
    if (length <= 0.f || !(radius >= 0.f))
        return false;
    // A radius of 0 is allowed and swept as a tiny sphere; negative and NaN radii were turned away
    // above.
    querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep cb(*this, f, ToBt(dir));
    world.convexSweepTest(&querySphere, from, to, cb, 0.f);
    if (!cb.entry)
        return false;
    FillHit(hit, cb.entry, FromBt(cb.point), FromBt(cb.normal), cb.m_closestHitFraction * length,
            cb.triangle);
    return true;
}

// Fills `candidates` with objects whose broad-phase boxes meet the given box. The box is swept as
// a very short ray from its centre with the half extents as padding: min (0,0,0) and max (4,2,2)
// give a start of (2,1,1) and padding of (2,1,1). The short step can let in a few objects just
// outside, so callers need an exact test afterwards.
void PhysicsWorldImpl::QueryAabb(const btVector3& min, const btVector3& max) {
    candidates.clear();
    // A box query through the ray walk, whose stacks the broad phase keeps: no allocation.
    const btVector3 from = (min + max) * 0.5f;
    const btVector3 half = (max - min) * 0.5f;
    // Non-zero on each axis, so the inverses below stay finite (1 / 0.001 = 1000).
    const btVector3 delta(1e-3f, 1e-3f, 1e-3f);
    AabbCollector cb(candidates);
    cb.m_rayDirectionInverse.setValue(1.f / delta.x(), 1.f / delta.y(), 1.f / delta.z());
    // Sign 0 marks a direction that is positive on that axis, as all three components of delta
    // are.
    cb.m_signs[0] = cb.m_signs[1] = cb.m_signs[2] = 0;
    // The inverses come from delta itself and not from a unit direction, so parameter 1 is exactly
    // the end of the step.
    cb.m_lambda_max = 1.f;
    broadphase.rayTest(from, from + delta, cb, -half, half);
}

int PhysicsWorldImpl::OverlapSphere(Vector3 center, float radius, const QueryFilter& f,
                                    std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0.f))
        return 0;
    const btVector3 c = ToBt(center);
    const btVector3 r(radius, radius, radius);
    QueryAabb(c - r, c + r);
    querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    querySphereObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    overlapFound.clear();
    OverlapCollector cb(*this, &querySphereObject, overlapFound);
    // Candidates only share box space with the sphere; contactPairTest checks the real shapes and
    // reports through cb.
    for (const btCollisionObject* o : candidates) {
        if (!MayAccept(o, f))
            continue;
        world.contactPairTest(&querySphereObject, const_cast<btCollisionObject*>(o), cb);
    }
    // Bodies passed MayAccept unseen, so each part found is filtered here by its own layer and
    // trigger flag.
    for (ColliderEntry* e : overlapFound) {
        if (Accepts(e, f))
            out.push_back(e->collider);
    }
    // Sorting by instance ID makes the result independent of the order in which the broad phase
    // visited the objects.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return static_cast<int>(out.size());
}

// ---- the facade ------------------------------------------------------------------------------

std::array<uint32_t, Layers::kCount>& Physics::collisionMasks() {
    // Built on first use, so other static initialisers can call this in any order. All bits set
    // means every layer collides with every other.
    static std::array<uint32_t, Layers::kCount> masks = [] {
        std::array<uint32_t, Layers::kCount> m;
        m.fill(~0u);
        return m;
    }();
    return masks;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* w = Impl();
    Vector3 dir;
    if (!w || !Direction(direction, dir))
        return false;
    // Syncing comes before RayLength because an endless ray is measured against the world's boxes,
    // which a sync can move.
    w->AutoSync();
    const float length = w->RayLength(ToBt(origin), ToBt(dir), maxDistance);
    return w->RaycastClosest(origin, dir, length, MakeFilter(layerMask, triggers), hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // Raycast normalises the direction itself, so the segment's length is passed separately. Equal
    // start and end give a zero direction and therefore no hit.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the early return, so a query without a world or a direction leaves no hits
    // from an earlier call.
    hits.clear();
    PhysicsWorldImpl* w = Impl();
    Vector3 dir;
    if (!w || !Direction(direction, dir))
        return 0;
    w->AutoSync();
    const float length = w->RayLength(ToBt(origin), ToBt(dir), maxDistance);
    return w->RaycastAll(origin, dir, length, MakeFilter(layerMask, triggers), hits);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl* w = Impl();
    Vector3 dir;
    if (!w || !Direction(direction, dir))
        return false;
    w->AutoSync();
    const float length = w->RayLength(ToBt(origin), ToBt(dir), maxDistance);
    return w->SphereCast(origin, radius, dir, length, MakeFilter(layerMask, triggers), hit);
}

int Physics::OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsWorldImpl* w = Impl();
    if (!w)
        return 0;
    w->AutoSync();
    return w->OverlapSphere(position, radius, MakeFilter(layerMask, triggers), results);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= Layers::kCount || layer2 < 0 || layer2 >= Layers::kCount) {
        Log::Error("IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                   std::to_string(layer2) + " must be within 0..31");
        return;
    }
    // The matrix is kept symmetric by writing both rows. Ignoring layers 3 and 5 clears bit 5 in
    // row 3 and bit 3 in row 5; when both layers are the same, the two writes hit the same bit.
    auto& m = collisionMasks();
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        m[static_cast<size_t>(layer1)] &= ~bit2;
        m[static_cast<size_t>(layer2)] &= ~bit1;
    } else {
        m[static_cast<size_t>(layer1)] |= bit2;
        m[static_cast<size_t>(layer2)] |= bit1;
    }
    ++matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= Layers::kCount || layer2 < 0 || layer2 >= Layers::kCount)
        return false;
    // A cleared bit means the pair is ignored. Layers out of range have already been answered with
    // false.
    return ((collisionMasks()[static_cast<size_t>(layer1)] >> layer2) & 1u) == 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorldImpl* w = Impl())
        w->Sync();
}

void Physics::ResetSettings() {
    gravity = Vector3(0.f, -9.81f, 0.f);
    queriesHitTriggers = true;
    autoSyncTransforms = false;
    collisionMasks().fill(~0u);
    // The masks were refilled directly and not through IgnoreLayerCollision, so the version has to
    // be raised here for the world to notice.
    ++matrixVersion;
}

}  // namespace Engine
