#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

namespace {

bool LayersCollide(int a, int b) {
    return ((Physics::LayerCollisionMask(a) >> (b & 31)) & 1u) != 0;
}

// What a controller's capsule is blocked by: solid colliders of layers that collide with its own.
bool Blocks(const btCollisionObject* o, const btCollisionObject* self, int layer) {
    if (o == self)
        return false;
    const auto* w = static_cast<const WorldObject*>(o->getUserPointer());
    return w && !w->trigger && LayersCollide(layer, w->layer);
}

int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

struct ControllerSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ControllerSweep(const btVector3& from, const btVector3& to, const btCollisionObject* me, int layer,
                    const btVector3& direction)
        : ClosestConvexResultCallback(from, to), self(me), selfLayer(layer), dir(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<btCollisionObject*>(proxy->m_clientObject), self, selfLayer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule slides along or moves away from do not stop it.
        if (n.dot(dir) > -1e-4f)
            return m_closestHitFraction;
        child = ChildOf(r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
    const btCollisionObject* self;
    int selfLayer;
    btVector3 dir;
    int child = -1;
};

struct ControllerProbe final : RayCaster {
    ControllerProbe(const btVector3& from, const btVector3& to, const ColliderEntry& me)
        : RayCaster(from, to), self(me) {}
    bool Accept(const ColliderEntry& e) const override {
        return &e != &self && !e.trigger && LayersCollide(self.layer, e.collider->gameObject()->layer);
    }
    const ColliderEntry& self;
};

// Only terrains: what a controller stands on when everything else is ignored.
struct TerrainProbe final : RayCaster {
    TerrainProbe(const btVector3& from, const btVector3& to, const ColliderEntry& me)
        : RayCaster(from, to), self(me) {}
    bool Accept(const ColliderEntry& e) const override {
        return e.params.kind == ColliderShape::Terrain && !e.trigger &&
               LayersCollide(self.layer, e.collider->gameObject()->layer);
    }
    const ColliderEntry& self;
};

struct Penetration final : btCollisionWorld::ContactResultCallback {
    explicit Penetration(const btCollisionObject* me) : self(me) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // Bullet's normal points from the second object to the first.
            normal = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0.f;
    }
    const btCollisionObject* self;
    float deepest = -1e-4f;
    btVector3 normal{0, 0, 0};
};

}  // namespace

// ---- world side ------------------------------------------------------------------------------

bool PhysicsWorldImpl::SweepController(ColliderEntry& self, const btVector3& from, const btVector3& dir,
                                       float distance, SweepHit& out) {
    out = SweepHit{};
    const btVector3 to = from + dir * distance;
    ControllerSweep cb(from, to, self.object.get(), self.layer, dir);
    const auto* shape = static_cast<const btConvexShape*>(self.shape.get());
    world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0.f);
    if (!cb.hasHit())
        return false;
    out.hit = true;
    out.distance = cb.m_closestHitFraction * distance;
    out.point = FromBt(cb.m_hitPointWorld);
    out.normal = Vec::Normalized(FromBt(cb.m_hitNormalWorld));
    out.entry = EntryOf(cb.m_hitCollisionObject, cb.child);
    return true;
}

bool PhysicsWorldImpl::ProbeDown(ColliderEntry& self, const btVector3& from, float length, Vector3& normal) {
    ControllerProbe probe(from, from - btVector3(0, length, 0), self);
    probe.Run(broadphase);
    if (!probe.hasHit)
        return false;
    normal = Vec::Normalized(FromBt(probe.closest.normal));
    return true;
}

void PhysicsWorldImpl::PlaceController(ColliderEntry& self, const btVector3& center) {
    self.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    world.updateSingleAabb(self.object.get());
}

btVector3 PhysicsWorldImpl::Depenetrate(ColliderEntry& self, btVector3 center) {
    btCollisionObject* me = self.object.get();
    for (int iteration = 0; iteration < 4; ++iteration) {
        PlaceController(self, center);
        btVector3 mn, mx;
        me->getCollisionShape()->getAabb(me->getWorldTransform(), mn, mx);
        QueryAabb(mn, mx);
        btVector3 push(0, 0, 0);
        for (const btCollisionObject* o : candidates) {
            if (!Blocks(o, me, self.layer))
                continue;
            Penetration cb(me);
            world.contactPairTest(me, const_cast<btCollisionObject*>(o), cb);
            // A height field is solid below its surface: a push out through its underside would let
            // the capsule fall through the ground.
            const bool terrain = o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
            if (cb.deepest < -1e-4f && !(terrain && cb.normal.y() < 0.f))
                push += cb.normal * (-cb.deepest + 1e-4f);
        }
        if (push.fuzzyZero())
            break;
        center += push;
    }
    // Pushes from bodies pressing down (a dinosaur over the player) can sink the capsule into the
    // ground faster than the ground's own push lifts it; the terrain has the last word.
    return KeepAboveTerrain(self, center);
}

btVector3 PhysicsWorldImpl::KeepAboveTerrain(ColliderEntry& self, btVector3 center) {
    const auto* capsule = static_cast<const btCapsuleShape*>(self.shape.get());
    const float radius = capsule->getRadius();
    const float reach = 1e4f;
    TerrainProbe probe(center + btVector3(0, reach, 0), center - btVector3(0, reach, 0), self);
    probe.Run(broadphase);
    if (!probe.hasHit)
        return center;
    const float surface = center.y() + reach - 2.f * reach * probe.closest.fraction;
    const float up = std::max(static_cast<float>(probe.closest.normal.normalized().y()), 0.2f);
    // How far the lower sphere sinks into the plane of the ground under its centre.
    const float sphere = center.y() - capsule->getHalfHeight();
    const float depth = radius - (sphere - surface) * up;
    if (depth > 0.25f * radius) {
        center.setY(center.y() + depth / up + 1e-4f);
        PlaceController(self, center);
    }
    return center;
}

// ---- the move --------------------------------------------------------------------------------

namespace {

struct TouchRecord {
    ColliderEntry* entry;
    Vector3 point, normal, direction;
    float length;
};

// One Move: an up pass (with the step lift), a sliding side pass, and a down pass that lands.
class ControllerMove {
public:
    static constexpr int kMaxTouches = 16;

    ControllerMove(PhysicsWorldImpl& w, ColliderEntry& e, const CharacterController& c, bool wasGrounded)
        : world(w), self(e), cc(c), grounded(wasGrounded) {
        skin = std::max(cc.skinWidth, 1e-4f);
        cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.f, 90.f) * Mathf::Deg2Rad);
    }

    // False when the step lift landed on ground too steep to stand on: run again without it.
    bool Run(btVector3& pos, Vector3 motion, bool allowStep) {
        baseBottom = pos.y() - 0.5f * std::max(cc.height, 2.f * cc.radius);
        const Vector3 side(motion.x, 0.f, motion.z);
        const float rise = std::max(motion.y, 0.f);
        const float lift =
            allowStep && grounded && glm::length(side) > 1e-6f ? std::max(cc.stepOffset, 0.f) : 0.f;

        SweepHit hit;
        const float up = Advance(pos, Vector3(0, 1, 0), rise + lift, hit);
        if (hit.hit && rise > 0.f && up < rise + lift)
            flags |= kCollisionAbove;
        const float lifted = up - std::min(up, rise);

        Slide(pos, side, true);

        const float drop = std::max(-motion.y, 0.f) + lifted;
        if (drop <= 0.f)
            return true;
        const float fell = Advance(pos, Vector3(0, -1, 0), drop, hit);
        if (!hit.hit)
            return true;
        // Landing above the step height means the lift carried it onto something too tall.
        const bool tooTall = lifted > 0.f && hit.point.y > baseBottom + std::max(cc.stepOffset, 0.f);
        if (!tooTall && Walkable(GroundNormal(hit))) {
            flags |= kCollisionBelow;
            return true;
        }
        if (lifted > 0.f)
            return false;
        // Too steep to stand on: the rest of the fall slides down along it.
        flags |= kCollisionSides;
        Vector3 rest(0.f, -(drop - fell), 0.f);
        rest -= hit.normal * glm::dot(rest, hit.normal);
        Slide(pos, rest, false);
        return true;
    }

    void Reset() {
        flags = 0;
        touchCount = 0;
    }

    int flags = 0;
    std::array<TouchRecord, kMaxTouches> touches{};
    int touchCount = 0;

private:
    bool Walkable(Vector3 n) const { return n.y >= cosLimit - 1e-4f; }

    // Moves up to `distance` along `dir`, stopping a skin short of what it meets.
    float Advance(btVector3& pos, Vector3 dir, float distance, SweepHit& hit) {
        hit = SweepHit{};
        if (distance <= 0.f)
            return 0.f;
        world.SweepController(self, pos, ToBt(dir), distance + skin, hit);
        // Back off so the gap measured along the surface normal is the skin width.
        const float facing = std::max(-glm::dot(dir, hit.normal), 0.2f);
        const float moved = hit.hit ? std::clamp(hit.distance - skin / facing, 0.f, distance) : distance;
        pos += ToBt(dir) * moved;
        if (hit.hit && hit.entry && touchCount < kMaxTouches) {
            touches[static_cast<size_t>(touchCount++)] = {hit.entry, hit.point, hit.normal, dir, moved};
        }
        return moved;
    }

    // Collide and slide: what is left after each touch follows the touched surface.
    void Slide(btVector3& pos, Vector3 motion, bool sideways) {
        Vector3 remaining = motion;
        for (int i = 0; i < 4; ++i) {
            const float length = glm::length(remaining);
            if (length < 1e-6f)
                return;
            const Vector3 dir = remaining / length;
            SweepHit hit;
            const float moved = Advance(pos, dir, length, hit);
            if (!hit.hit)
                return;
            Vector3 n = hit.normal;
            // A touch above the step height is a wall, however round the capsule meets its edge.
            if (!Walkable(n) || (sideways && hit.point.y > baseBottom + std::max(cc.stepOffset, 0.f))) {
                flags |= n.y < -0.01f && !sideways ? kCollisionAbove : kCollisionSides;
                // Steep surfaces act as walls while walking: sliding must not climb them.
                if (sideways)
                    n = Vec::Normalized(Vector3(n.x, 0.f, n.z));
                if (n == Vector3(0, 0, 0))
                    return;
            }
            remaining = dir * (length - moved);
            remaining -= n * glm::dot(remaining, n);
            if (glm::dot(remaining, motion) <= 0.f)
                return;
        }
    }

    // The ground's own normal under a touch: a capsule resting on an edge sees a tilted one.
    Vector3 GroundNormal(const SweepHit& hit) {
        Vector3 into(-hit.normal.x, 0.f, -hit.normal.z);
        into = Vec::Normalized(into);
        const Vector3 from = hit.point + into * 0.02f + Vector3(0, 0.05f, 0);
        Vector3 n;
        return world.ProbeDown(self, ToBt(from), 0.1f, n) ? n : hit.normal;
    }

    PhysicsWorldImpl& world;
    ColliderEntry& self;
    const CharacterController& cc;
    bool grounded;
    float skin;
    float cosLimit;
    float baseBottom = 0.f;  // Lowest point of the capsule when the move began.
};

}  // namespace

void CharacterController::Describe(TypeInfo<CharacterController>& t) {
    t.Base<Collider>()
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!entry || !physics) {
        Log::Warning("CharacterController.Move called on inactive controller: " + gameObject()->name);
        return kCollisionNone;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Log::Error("CharacterController.Move of " + gameObject()->name +
                   ": the motion is not a finite vector");
        return kCollisionNone;
    }
    PhysicsWorldImpl& w = physics->impl();
    ColliderEntry& self = *entry;
    ShapeParams params;
    w.ReadParams(*this, params);
    if (!(params == self.params))
        w.UpdateControllerShape(self);
    self.layer = gameObject()->layer;

    Transform* t = transform();
    const Vector3 start = t->position();
    if (glm::length(motion) < minMoveDistance) {
        lastVelocity = Vector3(0, 0, 0);
        return lastFlags;
    }

    btVector3 pos = w.Depenetrate(self, ToBt(start + center));
    const btVector3 from = pos;
    ControllerMove move(w, self, *this, grounded);
    if (!move.Run(pos, motion, true)) {
        pos = from;
        move.Reset();
        move.Run(pos, motion, false);
    }
    w.PlaceController(self, pos);
    const Vector3 end = FromBt(pos) - center;
    t->SetPosition(end);

    lastFlags = static_cast<CollisionFlags>(move.flags);
    grounded = (move.flags & kCollisionBelow) != 0;
    lastVelocity = Time::deltaTime > 0.f ? (end - start) / Time::deltaTime : Vector3(0, 0, 0);

    // Touches are told once the capsule stands still: a callback may move it again.
    std::array<Ref<Collider>, ControllerMove::kMaxTouches> touched;
    for (int i = 0; i < move.touchCount; ++i)
        touched[static_cast<size_t>(i)] = move.touches[static_cast<size_t>(i)].entry->collider;
    GameObject* go = gameObject();
    for (int i = 0; i < move.touchCount && go->activeInHierarchy(); ++i) {
        Collider* other = touched[static_cast<size_t>(i)].Get();
        if (!other)
            continue;
        const TouchRecord& r = move.touches[static_cast<size_t>(i)];
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = other;
        hit.rigidbody = other->attachedRigidbody();
        hit.gameObject = other->gameObject();
        hit.transform = other->transform();
        hit.point = r.point;
        hit.normal = r.normal;
        hit.moveDirection = r.direction;
        hit.moveLength = r.length;
        for (size_t k = 0; k < go->components().size(); ++k) {
            if (auto* b = dynamic_cast<Behaviour*>(go->components()[k].get()))
                b->OnControllerColliderHit(hit);
        }
    }
    return lastFlags;
}

}  // namespace Engine
