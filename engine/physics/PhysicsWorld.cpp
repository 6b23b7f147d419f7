/*
 * Mirrors enabled colliders, rigid bodies and character controllers into a Bullet world, steps
 * that world and turns its contacts into trigger and collision callbacks. Adding a component
 * creates an entry and stores it in the component's entry pointer; a null pointer means the
 * component is not in the world. Sync carries edits to Transforms and settings into Bullet, and
 * Step runs Sync, damps velocities, simulates, writes poses back to Transforms and lets
 * ScanContacts queue events. Dispatch delivers those events later, outside the simulation. Bullet
 * holds raw pointers to shapes, objects and entries, so things leave the Bullet world before their
 * entries are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace Engine {

namespace {

// The world that Current() returns: the one built last, until its own destructor clears this.
PhysicsWorld* g_world = nullptr;
// Solid pairs closer than this count as touching: Bullet keeps predicted points a little apart.
constexpr float kTouchDistance = 0.005f;
// Bullet's default box margin; thin boxes get less so their faces stay where they are drawn.
constexpr float kBoxMargin = 0.04f;
// Set on standalone collision objects and bodies alike. Bullet by default multiplies the two
// values of a pair, which gives 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;
// Speeds below which Bullet may start putting a body to sleep; both the linear and the angular one
// must be undercut.
constexpr float kLinearSleep = 0.2f;
constexpr float kAngularSleep = 0.25f;

// Tests bit b in the mask of layer a. The & 31 keeps the shift within 32 bits, so b = 33 reads bit
// 1. Just a's mask is read, so the order of the arguments does not matter as long as the matrix is
// symmetric.
bool LayersCollide(int a, int b) {
    return ((Physics::LayerCollisionMask(a) >> (b & 31)) & 1u) != 0;
}

// The pointer was stored as a WorldObject* in InsertObject and AddBody, so it has to be read back
// as exactly that type. It is null for an object whose user pointer was not set.
WorldObject* OwnerOf(const btCollisionObject* o) {
    return static_cast<WorldObject*>(o->getUserPointer());
}

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// A quaternion and its negative are the same rotation, so w may be close to 1 or to -1.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().fuzzyZero() && std::fabs(std::fabs(t.getRotation().w()) - 1.f) < 1e-6f;
}

// Shortens v to maxLength and keeps its direction: (3, 4, 0) with a limit of 2.5 becomes (1.5, 2,
// 0). The l > 0 test avoids dividing by zero for a zero vector with a negative limit.
Vector3 ClampLength(Vector3 v, float maxLength) {
    const float l = glm::length(v);
    return l > maxLength && l > 0.f ? v * (maxLength / l) : v;
}

}  // namespace

// Decides which overlapping boxes become pairs; the constructor installs it in place of Bullet's
// group and mask test. Bullet asks when a pair forms and then keeps the pair, so a change to
// layer, group or the flags read here takes effect through Refilter or RefilterBody.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const WorldObject* a = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const WorldObject* b = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b)
        return false;
    // A body and the followers riding on it share a group and must not collide with one another.
    // The null test keeps two objects without a body from counting as one group.
    if (a->group && a->group == b->group)
        return false;
    if (!LayersCollide(a->layer, b->layer))
        return false;
    if (!a->moves && !b->moves)
        return false;
    // A trigger needs no dynamic partner: a controller or a kinematic body entering a static
    // trigger is enough.
    if (a->trigger || b->trigger)
        return true;
    // Solid pairs exist for the solver, which can push dynamic bodies only. A controller against a
    // static wall therefore makes no pair here.
    return a->dynamic || b->dynamic;
}

// ---- the module ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : state(std::make_unique<PhysicsWorldImpl>()) {
    // The old world lets go first, which nulls the entry pointers. AddCollider and AddBody skip
    // components that still have an entry, so otherwise nothing could join the new world.
    if (g_world) {
        Log::Error("A second physics world was created; the first one lets go of its colliders");
        g_world->state->DetachAll();
    }
    g_world = this;
    Runtime* runtime = Runtime::Current();
    if (!runtime)
        return;
    // Whatever is already enabled joins now: bodies first, so their colliders attach to them.
    std::vector<Rigidbody*> rbs;
    std::vector<Collider*> cols;
    runtime->ForEachObject([&](GameObject* go) {
        if (!go->activeInHierarchy())
            return;
        go->GetComponents(rbs);
        go->GetComponents(cols);
    });
    for (Rigidbody* rb : rbs) {
        if (rb->isActiveAndEnabled())
            Add(rb);
    }
    for (Collider* c : cols) {
        // Adding the bodies has already brought in the colliders below them, and those have an
        // entry by now.
        if (c->isActiveAndEnabled() && !c->entry)
            Add(c);
    }
}

// Detaching nulls the entry pointers in the components, which would otherwise point at freed
// entries. A later world may have taken over g_world, so it is cleared only if it still names this
// one.
PhysicsWorld::~PhysicsWorld() {
    state->DetachAll();
    if (g_world == this)
        g_world = nullptr;
    if (Runtime* runtime = Runtime::Current())
        runtime->RemoveModule(this);
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_world;
}

// Queues contact events without delivering them. DispatchContacts does that, so callbacks can
// change the world freely after the step has finished.
void PhysicsWorld::FixedStep(float dt) {
    state->Step(dt);
}
void PhysicsWorld::DispatchContacts() {
    state->Dispatch();
}
// Brings the frame's edits into Bullet without stepping, so that its world matches the components
// before the next step.
void PhysicsWorld::EndOfFrame() {
    state->Sync();
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(state->colliders.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(state->bodies.size());
}
// Kinematic bodies are left out: their deactivation is disabled, so they would count as awake even
// at rest.
int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (const auto& b : state->bodies) {
        if (!b->kinematic && b->body->isActive())
            ++n;
    }
    return n;
}

// Add and Remove may be repeated: adding something that has an entry, or removing something that
// has none, does nothing.
void PhysicsWorld::Add(Collider* c) {
    state->AddCollider(c);
}
void PhysicsWorld::Remove(Collider* c) {
    state->RemoveCollider(c);
}
void PhysicsWorld::Add(Rigidbody* rb) {
    state->AddBody(rb);
}
void PhysicsWorld::Remove(Rigidbody* rb) {
    state->RemoveBody(rb);
}

// ---- entries ---------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl() {
    // Bullet now refreshes the bounds of active objects only. Code that moves a static or sleeping
    // object has to call updateSingleAabb itself, as Sync does.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // The applied values record what Bullet was last given, so Sync can tell when the global
    // settings have changed since.
    appliedGravity = Physics::gravity;
    world.setGravity(ToBt(appliedGravity));
    appliedMatrixVersion = Physics::layerMatrixVersion();
    querySphereObject.setCollisionShape(&querySphere);
    candidates.reserve(256);
    overlapFound.reserve(256);
    rayHits.reserve(64);
    previousPairs.reserve(256);
    currentPairs.reserve(256);
    events.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    DetachAll();
}

// Takes everything out of Bullet, then frees the entries. Body parts have no collision object of
// their own and leave with their body. Velocities are saved in the Rigidbody so that a later
// AddBody can resume them. Queued events and touch pairs are dropped without exit callbacks.
void PhysicsWorldImpl::DetachAll() {
    for (auto& e : colliders) {
        if (e->object)
            world.removeCollisionObject(e->object.get());
        e->collider->entry = nullptr;
    }
    for (auto& b : bodies) {
        world.removeRigidBody(b->body.get());
        b->rb->pendingVelocity = FromBt(b->body->getLinearVelocity());
        b->rb->pendingAngularVelocity = FromBt(b->body->getAngularVelocity());
        b->rb->entry = nullptr;
    }
    previousPairs.clear();
    currentPairs.clear();
    events.clear();
    colliders.clear();
    bodies.clear();
}

// Collects whatever decides a collider's shape into one comparable value; Sync reads it afresh and
// compares it with the stored copy to find edits. Starting from defaults keeps fields that a kind
// does not use equal. Terrain and controllers leave the scale out, so scaling their Transform does
// not resize them.
void PhysicsWorldImpl::ReadParams(const Collider& c, ShapeParams& out) const {
    out = ShapeParams{};
    out.kind = c.shape();
    switch (c.shape()) {
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            out.center = b.center;
            out.dims = b.size;
            out.scale = c.transform()->lossyScale();
            break;
        }
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(c);
            out.center = s.center;
            out.dims = Vector3(s.radius, 0, 0);
            out.scale = c.transform()->lossyScale();
            break;
        }
        case ColliderShape::Capsule: {
            const auto& s = static_cast<const CapsuleCollider&>(c);
            out.center = s.center;
            // The axis number travels as a float in the third slot; BuildShape casts it back, and
            // small integers survive that exactly.
            out.dims = Vector3(s.radius, s.height, static_cast<float>(s.direction));
            out.scale = c.transform()->lossyScale();
            break;
        }
        case ColliderShape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            // The pointer reveals that another mesh was assigned, the version that the same mesh
            // was edited in place.
            out.data = m.sharedMesh.get();
            out.version = m.sharedMesh ? m.sharedMesh->version() : 0;
            out.convex = m.convex;
            out.scale = c.transform()->lossyScale();
            break;
        }
        case ColliderShape::Terrain: {
            const auto& t = static_cast<const TerrainCollider&>(c);
            out.data = t.terrainData.get();
            out.version = t.terrainData ? t.terrainData->version() : 0;
            break;
        }
        case ColliderShape::Controller: {
            const auto& cc = static_cast<const CharacterController&>(c);
            out.center = cc.center;
            out.dims = Vector3(cc.radius, cc.height, 0);
            break;
        }
    }
}

// Builds the Bullet shape and its offset from e.params. On unusable data it logs, installs an
// empty shape and returns false, so e.shape is set in both cases and the collider can still join
// the world. The old shape is released before the mesh array and the buffers, because it points
// into them.
bool PhysicsWorldImpl::BuildShape(ColliderEntry& e) {
    const ShapeParams& p = e.params;
    const std::string& who = e.collider->gameObject()->name;
    e.shape.reset();
    e.meshArray.reset();
    e.vertices.clear();
    e.indices.clear();
    e.data.reset();
    e.shapeOffset.setIdentity();
    // Sizes use the absolute scale, while centres and vertices keep the sign. With scale.x = -2, a
    // box of size 1 centred at 0.5 gets a half extent of 1 and sits at -1, on the mirrored side.
    const Vector3 s = glm::abs(p.scale);
    switch (p.kind) {
        case ColliderShape::Box: {
            const Vector3 half = glm::abs(p.dims * s) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float thinnest = std::min({half.x, half.y, half.z});
            // The margin is a fifth of the thinnest half extent, at most 0.04: a half extent of
            // 0.05 gives 0.01, one of 0.5 gives 0.1 and is cut to 0.04.
            box->setMargin(std::min(kBoxMargin, 0.2f * thinnest));
            e.shape = std::move(box);
            e.shapeOffset.setOrigin(ToBt(p.center * p.scale));
            return true;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under scale (1,
            // 2, 3) becomes 1.5.
            e.shape = std::make_unique<btSphereShape>(std::fabs(p.dims.x) * std::max({s.x, s.y, s.z}));
            e.shapeOffset.setOrigin(ToBt(p.center * p.scale));
            return true;
        }
        case ColliderShape::Capsule: {
            int axis = static_cast<int>(p.dims.z);
            if (axis < 0 || axis > 2) {
                Log::Error("CapsuleCollider of " + who + ": direction must be 0, 1 or 2; using 1 (Y)");
                axis = 1;
            }
            // The radius follows the larger scale of the two axes across the capsule. For axis 1
            // the remainders pick 2 and 0.
            const float r = std::fabs(p.dims.x) * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // The component's height includes both round caps, while Bullet wants just the
            // straight part: height 2 with radius 0.5 leaves 1. A height below the diameter gives
            // 0, which is a sphere.
            const float cylinder = std::max(0.f, std::fabs(p.dims.y) * s[axis] - 2.f * r);
            if (axis == 0)
                e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 1)
                e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            if (axis == 2)
                e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            e.shapeOffset.setOrigin(ToBt(p.center * p.scale));
            return true;
        }
        case ColliderShape::Mesh: {
            const auto& mc = static_cast<const MeshCollider&>(*e.collider);
            const Mesh* mesh = mc.sharedMesh.get();
            if (!mesh || mesh->vertices.empty()) {
                Log::Error("MeshCollider of " + who + " has no mesh; it collides with nothing");
                break;
            }
            e.vertices.reserve(mesh->vertices.size() * 3);
            for (const Vector3& v : mesh->vertices) {
                // The scale is baked into the copied vertices, signs included, so the Bullet shape
                // itself stays unscaled.
                const Vector3 sv = v * p.scale;
                e.vertices.insert(e.vertices.end(), {sv.x, sv.y, sv.z});
            }
            const int vertexCount = static_cast<int>(mesh->vertices.size());
            if (p.convex) {
                auto hull =
                    std::make_unique<btConvexHullShape>(e.vertices.data(), vertexCount, 3 * sizeof(btScalar));
                // Drops points that are not corners of the hull, which makes later support queries
                // cheaper. The hull has its own copy of the points.
                hull->optimizeConvexHull();
                e.shape = std::move(hull);
                // Holding the mesh also keeps its address from being reused by another one, which
                // the pointer comparison in ShapeParams relies on.
                e.data = mc.sharedMesh;
                return true;
            }
            for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
                for (uint32_t index : mesh->GetTriangles(sub)) {
                    // Bullet does not check indices, so a bad one would make it read past the
                    // vertex array. One bad index rejects the whole mesh rather than a single
                    // triangle.
                    if (index >= mesh->vertices.size()) {
                        Log::Error("MeshCollider of " + who + ": sub-mesh " + std::to_string(sub) +
                                   " names vertex " + std::to_string(index) + " of " +
                                   std::to_string(vertexCount) + "; it collides with nothing");
                        e.vertices.clear();
                        e.indices.clear();
                        e.shape = std::make_unique<btEmptyShape>();
                        return false;
                    }
                    e.indices.push_back(static_cast<int>(index));
                }
            }
            if (e.indices.size() < 3) {
                Log::Error("MeshCollider of " + who +
                           ": the mesh has no triangles; it collides with nothing");
                break;
            }
            // Bullet keeps pointers into e.indices and e.vertices instead of copying them. Both
            // must stay unchanged while the shape lives; the entry sits on the heap, so moving its
            // owner does not move them.
            e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(e.indices.size() / 3), e.indices.data(), 3 * static_cast<int>(sizeof(int)),
                vertexCount, e.vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            // The flag asks for a compressed bounding tree. It is built right here, so each
            // rebuild of a large mesh pays for it again.
            e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
            e.data = mc.sharedMesh;
            return true;
        }
        case ColliderShape::Terrain: {
            const auto& tc = static_cast<const TerrainCollider&>(*e.collider);
            const TerrainData* data = tc.terrainData.get();
            // At least two samples a side are needed: there would be no cell otherwise, and res -
            // 1 below would divide by zero.
            if (!data || data->heightmapResolution() < 2) {
                Log::Error("TerrainCollider of " + who + " has no terrain data; it collides with nothing");
                break;
            }
            const int res = data->heightmapResolution();
            const Vector3 size = data->size();
            // Normalised heights scaled by the terrain height: Bullet reads TerrainData's own samples.
            auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, data->heights().data(), 0.f,
                                                                     1.f, 1, false);
            // res samples span res - 1 cells: 5 samples across 100 units are 25 apart. Heights run
            // from 0 to 1, so the Y scale is the full terrain height.
            field->setLocalScaling(btVector3(size.x / float(res - 1), size.y, size.z / float(res - 1)));
            field->buildAccelerator();
            e.shape = std::move(field);
            // Bullet centres a height field on its bounding box, whereas the Transform marks the
            // terrain's low corner. For a size of (100, 20, 100) the shape moves by (50, 10, 50).
            e.shapeOffset.setOrigin(ToBt(size * 0.5f));
            // Bullet reads the height samples in place, so the terrain data has to live as long as
            // the shape.
            e.data = tc.terrainData;
            return true;
        }
        case ColliderShape::Controller: {
            // A controller's capsule can change size in place, so editing its radius or height
            // does not take it out of the world.
            e.shape = std::make_unique<ResizableCapsule>();
            UpdateControllerShape(e);
            return true;
        }
    }
    // Reached by the cases that broke off. The collider keeps its entry with a shape that touches
    // nothing, and Sync rebuilds it once usable data is assigned.
    e.shape = std::make_unique<btEmptyShape>();
    return false;
}

// Resizes the capsule without replacing it, so existing touch pairs survive. Radius 0.5 and height
// 2 give a half cylinder of 0.5; a height below the diameter is raised to it. Reading the
// parameters again at the end keeps Sync from seeing the same change twice.
void PhysicsWorldImpl::UpdateControllerShape(ColliderEntry& e) {
    const auto& cc = static_cast<const CharacterController&>(*e.collider);
    const float r = std::max(cc.radius, 1e-3f);
    const float h = std::max(cc.height, 2.f * r);
    static_cast<ResizableCapsule*>(e.shape.get())->Resize(r, 0.5f * (h - 2.f * r));
    e.shapeOffset.setOrigin(ToBt(cc.center));
    ReadParams(cc, e.params);
    // When BuildShape calls this for a new collider there is no collision object yet; InsertObject
    // sets the pose later.
    if (e.object && e.object->getBroadphaseHandle()) {
        e.object->setWorldTransform(ColliderPose(e));
        world.updateSingleAabb(e.object.get());
    }
}

// World pose of a collider's shape, without scale, which the shape already contains. Terrain and
// controllers ignore the Transform's rotation and stay upright.
btTransform PhysicsWorldImpl::ColliderPose(const ColliderEntry& e) const {
    const Transform* t = e.collider->transform();
    if (e.params.kind == ColliderShape::Terrain || e.params.kind == ColliderShape::Controller) {
        return btTransform(btQuaternion::getIdentity(), ToBt(t->position())) * e.shapeOffset;
    }
    return btTransform(ToBt(t->rotation()), ToBt(t->position())) * e.shapeOffset;
}

// Pose of the Bullet body, whose axes are the principal inertia axes. It is the Transform's pose
// turned by b.offset; Step undoes that turn when it writes poses back.
btTransform PhysicsWorldImpl::BodyPose(const BodyEntry& b) const {
    const Transform* t = b.rb->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->position())) * b.offset;
}

// Fills in what the pair filter reads; role and body must be set before. A standalone object is
// not dynamic even if it rides on a dynamic body. Body parts are judged by their BodyEntry, since
// that is what the Bullet body points to.
void PhysicsWorldImpl::UpdateFilterInfo(ColliderEntry& e) {
    e.layer = e.collider->gameObject()->layer;
    e.trigger = e.collider->isTrigger;
    e.moves = e.role != EntryRole::Static;
    e.dynamic = false;
    e.group = e.body;
}

// Sets up the collision object from its role and puts it in the world. Shape and pose have to be
// in place first, because Bullet computes the bounds while adding. Triggers still get contact
// points but push nothing.
void PhysicsWorldImpl::InsertObject(ColliderEntry& e) {
    btCollisionObject& o = *e.object;
    int flags = 0;
    if (e.role == EntryRole::Static)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (e.role == EntryRole::Follower || e.role == EntryRole::Controller)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (e.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setCollisionShape(e.shape.get());
    o.setUserPointer(static_cast<WorldObject*>(&e));
    o.setWorldTransform(ColliderPose(e));
    o.setFriction(kFriction);
    // Static objects sleep so pairs of two sleepers are skipped; movers stay awake.
    o.forceActivationState(e.role == EntryRole::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // The group and mask are left wide open; PairFilter makes the decision.
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Creates the entry and picks its role. Controllers stand alone, a collider with no body above is
// static, triggers and concave shapes follow their body as separate objects, and the rest become
// parts of the body's own shape.
void PhysicsWorldImpl::AddCollider(Collider* c) {
    if (c->entry)
        return;
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.collider = c;
    e.id = c->GetInstanceID();
    c->entry = &e;
    ReadParams(*c, e.params);
    BuildShape(e);

    BodyEntry* body = nullptr;
    if (c->shape() != ColliderShape::Controller) {
        // Climbs from the collider's own object towards the root and stops at the nearest
        // Rigidbody that is in the world. One without an entry is passed over, so the collider may
        // end up on a body further up.
        for (Transform* t = c->transform(); t && !body; t = t->parent()) {
            if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->entry)
                body = rb->entry;
        }
    }
    e.body = body;
    const bool concave = c->shape() == ColliderShape::Terrain ||
                         (c->shape() == ColliderShape::Mesh && !static_cast<MeshCollider*>(c)->convex);
    if (c->shape() == ColliderShape::Controller) {
        e.role = EntryRole::Controller;
    } else if (!body) {
        e.role = EntryRole::Static;
    } else if (c->isTrigger || concave) {
        // A trigger needs its own object because the no-response flag applies to a whole Bullet
        // object and would make the body's solid parts pass through things. Concave shapes are
        // kept apart as well, since Bullet does not simulate them on moving dynamic bodies.
        e.role = EntryRole::Follower;
        if (concave && !body->kinematic) {
            Log::Warning(
                "A non-convex " +
                std::string(c->shape() == ColliderShape::Terrain ? "TerrainCollider" : "MeshCollider") +
                " on " + c->gameObject()->name +
                " rides on a non-kinematic Rigidbody and does not push it; make the mesh convex");
        }
    } else {
        e.role = EntryRole::BodyPart;
    }
    UpdateFilterInfo(e);
    colliders.push_back(std::move(owned));

    if (e.role == EntryRole::BodyPart) {
        // A part gets no collision object. The body's shape is rebuilt to contain it, which also
        // recomputes the inertia.
        body->parts.push_back(&e);
        RebuildBody(*body);
        return;
    }
    e.object = std::make_unique<btCollisionObject>();
    InsertObject(e);
    if (e.role == EntryRole::Follower)
        body->followers.push_back(&e);
}

// Forgets the touch pairs of an entry that is about to be freed, as ScanContacts would otherwise
// follow their raw pointers. Trigger pairs queue an exit now, because the next scan can no longer
// notice them ending. Solid pairs end silently: there is no exit event for collisions.
void PhysicsWorldImpl::QueueExitsOf(ColliderEntry* e) {
    for (const TouchPair& p : previousPairs) {
        if ((p.a == e || p.b == e) && p.trigger) {
            ContactEvent ev;
            ev.type = ContactEvent::Type::TriggerExit;
            ev.a = p.a->collider;
            ev.b = p.b->collider;
            events.push_back(std::move(ev));
        }
    }
    std::erase_if(previousPairs, [e](const TouchPair& p) { return p.a == e || p.b == e; });
}

// Exits are queued while the entry is still intact, then the shape leaves Bullet, and the entry is
// freed last. For a part, the body is rebuilt without it first, because the body's shape points at
// the part's shape.
void PhysicsWorldImpl::RemoveCollider(Collider* c) {
    ColliderEntry* e = c->entry;
    if (!e)
        return;
    QueueExitsOf(e);
    if (e->role == EntryRole::BodyPart) {
        std::erase(e->body->parts, e);
        RebuildBody(*e->body);
    } else {
        if (e->role == EntryRole::Follower)
            std::erase(e->body->followers, e);
        world.removeCollisionObject(e->object.get());
    }
    c->entry = nullptr;
    std::erase_if(colliders, [e](const auto& owned) { return owned.get() == e; });
}

// Creates the body and moves the colliders below it onto it. The entry pointer is set early,
// because AddCollider finds the body through it.
void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    if (rb->entry)
        return;
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.rb = rb;
    b.id = rb->GetInstanceID();
    rb->entry = &b;
    b.empty = std::make_unique<btEmptyShape>();
    // Mass and inertia are placeholders here; RebuildBody leads to ApplyBodySettings, which sets
    // the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.empty.get(), btVector3(1, 1, 1));
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = kLinearSleep;
    info.m_angularSleepingThreshold = kAngularSleep;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<WorldObject*>(&b));
    b.group = &b;
    b.inertiaRotation = Quaternion(0, 0, 0, 0);  // Differs from any real rotation: the first rebuild sets it.
    bodies.push_back(std::move(owned));

    // Colliders already in the world below it now ride on it.
    std::vector<Collider*> below;
    rb->gameObject()->GetComponentsInChildren(below);
    for (Collider* c : below) {
        // Out first and in again below, so that each collider picks its role anew. One with a
        // nearer body in between returns to that body.
        if (c->entry && c->shape() != ColliderShape::Controller)
            RemoveCollider(c);
    }
    // Set before the rebuild, so a kinematic body has them zeroed again there.
    b.body->setLinearVelocity(ToBt(rb->pendingVelocity));
    b.body->setAngularVelocity(ToBt(rb->pendingAngularVelocity));
    RebuildBody(b);
    for (Collider* c : below) {
        if (!c->entry && c->enabled() && c->gameObject()->activeInHierarchy())
            AddCollider(c);
    }
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
    BodyEntry* b = rb->entry;
    if (!b)
        return;
    // RemoveCollider edits both lists, so the riders are copied out before any of them is removed.
    std::vector<Collider*> riders;
    for (ColliderEntry* e : b->parts)
        riders.push_back(e->collider);
    for (ColliderEntry* e : b->followers)
        riders.push_back(e->collider);
    for (Collider* c : riders)
        RemoveCollider(c);
    if (b->body->isInWorld())
        world.removeRigidBody(b->body.get());
    rb->pendingVelocity = FromBt(b->body->getLinearVelocity());
    rb->pendingAngularVelocity = FromBt(b->body->getAngularVelocity());
    // Cleared before the riders are added again, otherwise their climb would find this body once
    // more.
    rb->entry = nullptr;
    std::erase_if(bodies, [b](const auto& owned) { return owned.get() == b; });
    // Colliders still enabled become static, or ride on a body further up.
    for (Collider* c : riders) {
        if (c->enabled() && c->gameObject()->activeInHierarchy())
            AddCollider(c);
    }
}

// Makes a shape from the current parts and places the body at its Transform. No parts gives the
// empty shape, one part that matches the body's frame is used directly, and anything else becomes
// a compound. The body leaves the world first, since Bullet's cached pairs depend on the shape;
// ApplyBodySettings puts it back.
void PhysicsWorldImpl::RebuildBody(BodyEntry& b) {
    if (b.body->isInWorld())
        world.removeRigidBody(b.body.get());
    const Rigidbody& rb = *b.rb;
    b.inertiaRotation = rb.inertiaTensorRotation;
    b.offset = btTransform(ToBt(Quat::Normalize(rb.inertiaTensorRotation)), btVector3(0, 0, 0));
    b.compound.reset();
    btCollisionShape* shape = b.empty.get();
    // Using the part's shape directly saves the compound layer. It works only if the part is on
    // the body's own object and neither the part nor the inertia frame has an offset.
    const bool direct = b.parts.size() == 1 && b.parts[0]->collider->gameObject() == rb.gameObject() &&
                        IsIdentity(b.parts[0]->shapeOffset) && IsIdentity(b.offset);
    if (direct) {
        b.parts[0]->childIndex = 0;
        b.parts[0]->partPose.setIdentity();
        shape = b.parts[0]->shape.get();
    } else if (!b.parts.empty()) {
        // Few children: a plain list, which (unlike the child tree) queries walk without allocating.
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        // Part poses are stored relative to the body, so multiplying by the inverse body pose
        // takes them out of world space.
        const btTransform toBody = BodyPose(b).inverse();
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderEntry& part = *b.parts[i];
            part.childIndex = static_cast<int>(i);
            part.partPose = toBody * ColliderPose(part);
            b.compound->addChildShape(part.partPose, part.shape.get());
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    const btTransform pose = BodyPose(b);
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the distance between this pose and the world
    // pose. Setting both keeps the rebuild from looking like a sudden movement.
    b.body->setInterpolationWorldTransform(pose);
    b.kinematic = !rb.isKinematic;  // Forces the settings below to be applied.
    ApplyBodySettings(b);
}

// Copies the Rigidbody's settings into Bullet when one of them has changed or the body is out of
// the world. Sync calls it for each body, so the unchanged case leaves early.
void PhysicsWorldImpl::ApplyBodySettings(BodyEntry& b) {
    const Rigidbody& rb = *b.rb;
    // RebuildBody records the new rotation and then calls back here, so this branch is not taken a
    // second time.
    if (rb.inertiaTensorRotation != b.inertiaRotation) {
        RebuildBody(b);
        return;
    }
    const float mass = std::max(rb.mass, 1e-4f);
    if (rb.isKinematic == b.kinematic && mass == b.mass && rb.useGravity == b.gravity &&
        rb.constraints == b.constraints && b.body->isInWorld()) {
        return;
    }
    // Warns when the applied mass changes, not at every Sync: after a mass of 0 was replaced by
    // 0.0001, the next call finds both equal.
    if (rb.mass <= 0.f && b.mass != mass) {
        Log::Warning("Rigidbody of " + rb.gameObject()->name + ": mass must be above 0; using 0.0001");
    }
    // Bullet sorts bodies into moving and static ones as they are added, so the mass and flags are
    // changed while the body is out.
    if (b.body->isInWorld())
        world.removeRigidBody(b.body.get());
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.mass = mass;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        // A mass of 0 makes Bullet set the static flag. The flags computed above lack it, so
        // writing them afterwards leaves the body kinematic alone; the two calls must keep this
        // order.
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        if (inertia.fuzzyZero())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // A body of triggers only.
        b.localInertia = inertia;
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    const int gravityFlags = body.getFlags();
    // The flag keeps Bullet from writing the world's gravity into this body when it is added or
    // when the world's gravity changes.
    body.setFlags(b.gravity ? gravityFlags & ~BT_DISABLE_WORLD_GRAVITY
                            : gravityFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(b.gravity ? world.getGravity() : btVector3(0, 0, 0));
    const int c = b.constraints;
    // A factor of 0 stops movement along that world axis: freezing Y alone gives (1, 0, 1). Step
    // multiplies by the same factors.
    body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0.f : 1.f, (c & kFreezePositionY) ? 0.f : 1.f,
                                   (c & kFreezePositionZ) ? 0.f : 1.f));
    body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.f : 1.f, (c & kFreezeRotationY) ? 0.f : 1.f,
                                    (c & kFreezeRotationZ) ? 0.f : 1.f));
    body.updateInertiaTensor();
    // The pair filter reads these fields as soon as the body is inserted, so they are set just
    // before.
    b.layer = rb.gameObject()->layer;
    b.moves = true;
    b.dynamic = !b.kinematic;
    InsertBody(b);
}

void PhysicsWorldImpl::InsertBody(BodyEntry& b) {
    if (!b.body->isInWorld())
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!b.gravity)
        b.body->setGravity(btVector3(0, 0, 0));
}

// Takes the object out and puts it back, which drops its cached pairs and makes Bullet ask the
// filter again. The touch pairs are kept: a trigger pair the filter now rejects gets its exit at
// the next scan, and one that goes on touching gets no second enter.
void PhysicsWorldImpl::Refilter(ColliderEntry& e) {
    if (e.role == EntryRole::BodyPart) {
        RefilterBody(*e.body);
        return;
    }
    world.removeCollisionObject(e.object.get());
    InsertObject(e);
}

void PhysicsWorldImpl::RefilterBody(BodyEntry& b) {
    world.removeRigidBody(b.body.get());
    InsertBody(b);
}

void PhysicsWorldImpl::RefilterAll() {
    // Parts have no object of their own; they are covered by their bodies in the second loop.
    for (auto& e : colliders) {
        if (e->object)
            Refilter(*e);
    }
    for (auto& b : bodies)
        RefilterBody(*b);
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorldImpl::Sync() {
    if (appliedMatrixVersion != Physics::layerMatrixVersion()) {
        appliedMatrixVersion = Physics::layerMatrixVersion();
        RefilterAll();
    }
    if (appliedGravity != Physics::gravity) {
        appliedGravity = Physics::gravity;
        world.setGravity(ToBt(appliedGravity));
    }
    rebuildQueue.clear();
    ShapeParams params;
    for (auto& owned : colliders) {
        ColliderEntry& e = *owned;
        Collider* c = e.collider;
        ReadParams(*c, params);
        if (c->isTrigger != e.trigger) {
            // Rebuilding adds to and erases from the list this loop walks, so it waits until the
            // end. A changed trigger flag needs a rebuild because it can change the role.
            rebuildQueue.push_back(c);
            continue;
        }
        if (!(params == e.params)) {
            if (e.role == EntryRole::Controller) {
                UpdateControllerShape(e);
            } else {
                rebuildQueue.push_back(c);
                continue;
            }
        }
        // Parts are skipped because the filter sees their body's layer, which the body loop below
        // checks.
        if (const int layer = c->gameObject()->layer; layer != e.layer && e.role != EntryRole::BodyPart) {
            e.layer = layer;
            Refilter(e);
        }
        const Transform* t = c->transform();
        if (!t->hasChanged)
            continue;
        if (e.role != EntryRole::BodyPart) {
            e.object->setWorldTransform(ColliderPose(e));
            // A part on the body's own object moves with it and cannot shift against it. One on a
            // child object may have done so.
            world.updateSingleAabb(e.object.get());
        } else if (t != e.body->rb->transform() && e.body->compound) {
            // A part on a child object that moved against its body (an animated limb).
            const btTransform local = BodyPose(*e.body).inverse() * ColliderPose(e);
            // The flag says that the Transform changed, not that it moved relative to the body, so
            // the two poses are compared before the compound is touched.
            if (!(local.getOrigin() - e.partPose.getOrigin()).fuzzyZero() ||
                local.getRotation().angleShortestPath(e.partPose.getRotation()) > 1e-5f) {
                e.partPose = local;
                e.body->compound->updateChildTransform(e.childIndex, local, true);
            }
        }
    }
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        ApplyBodySettings(b);
        if (const int layer = b.rb->gameObject()->layer; layer != b.layer) {
            b.layer = layer;
            RefilterBody(b);
        }
        if (!b.rb->transform()->hasChanged)
            continue;
        const btTransform pose = BodyPose(b);
        b.body->setWorldTransform(pose);
        // A dynamic body is teleported: both poses are set and it is woken. A kinematic one keeps
        // its old interpolation pose, from which Bullet works out the velocity it pushes with: 0.1
        // units in a 0.02 s step is 5 units per second.
        if (!b.kinematic) {
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
        world.updateSingleAabb(b.body.get());
    }
    for (auto& owned : colliders)
        owned->collider->transform()->hasChanged = false;
    for (auto& owned : bodies)
        owned->rb->transform()->hasChanged = false;
    // A rebuilt trigger that still overlaps something reports an exit and, after the next scan, an
    // enter again.
    for (Collider* c : rebuildQueue) {
        RemoveCollider(c);
        AddCollider(c);
    }
}

// Runs one fixed step: sync, damping, Bullet, poses back to the Transforms, contact scan. Drag 1
// with dt 0.02 divides the velocity by 1.02.
void PhysicsWorldImpl::Step(float dt) {
    Sync();
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        btRigidBody& body = *b.body;
        if (!b.kinematic && body.isActive()) {
            const Rigidbody& rb = *b.rb;
            // Damping as 1 / (1 + drag·dt): never reverses, any drag value works.
            // Frozen axes stay frozen whatever velocity was set on them.
            body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor() /
                                   (1.f + std::max(rb.drag, 0.f) * dt));
            Vector3 w = FromBt(body.getAngularVelocity() * body.getAngularFactor()) /
                        (1.f + std::max(rb.angularDrag, 0.f) * dt);
            body.setAngularVelocity(ToBt(ClampLength(w, std::max(rb.maxAngularVelocity, 0.f))));
        }
        // The solver changes velocities on impact. Collision events report the speed of approach,
        // so it is kept from before the step.
        b.preVelocity = body.getLinearVelocity();
        b.preAngular = body.getAngularVelocity();
    }
    // With 0 substeps Bullet advances by exactly dt and keeps no leftover time or interpolated
    // poses.
    world.stepSimulation(dt, 0, dt);
    for (auto& owned : bodies) {
        BodyEntry& b = *owned;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            // Bullet computes a kinematic body's velocity during the step, so it is available only
            // now.
            b.preVelocity = body.getLinearVelocity();
            b.preAngular = body.getAngularVelocity();
            continue;
        }
        if (!body.isActive())
            continue;
        // Impacts may have spun the body past the limit that was applied before the step.
        body.setAngularVelocity(
            ToBt(ClampLength(FromBt(body.getAngularVelocity()), std::max(b.rb->maxAngularVelocity, 0.f))));
        // BodyPose multiplies the Transform's pose by b.offset, so the inverse recovers the
        // Transform's own pose.
        const btTransform pose = body.getWorldTransform() * b.offset.inverse();
        Transform* t = b.rb->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Without this the next Sync would take the simulation's own write for a teleport and wake
        // the body, which could then not fall asleep.
        t->hasChanged = false;
        // Followers are separate objects that Bullet does not carry along, so they are moved to
        // their new poses here.
        for (ColliderEntry* f : b.followers) {
            f->object->setWorldTransform(ColliderPose(*f));
            world.updateSingleAabb(f->object.get());
        }
    }
    // Bodies moved after Bullet refreshed their boxes; queries before the next step need the new ones.
    world.updateAabbs();
    ScanContacts();
}

// Finds the collider behind a contact. A standalone object is its own entry; for a body the child
// index picks the part, in the order RebuildBody added them. Without a compound, or with an index
// out of range, the first part is returned, and a body without parts gives null.
ColliderEntry* PhysicsWorldImpl::EntryOf(const btCollisionObject* object, int childIndex) const {
    WorldObject* w = OwnerOf(object);
    if (!w)
        return nullptr;
    if (w->kind == WorldObject::Kind::Collider)
        return static_cast<ColliderEntry*>(w);
    auto* b = static_cast<BodyEntry*>(w);
    if (b->parts.empty())
        return nullptr;
    if (!b->compound || childIndex < 0 || childIndex >= static_cast<int>(b->parts.size()))
        return b->parts[0];
    return b->parts[static_cast<size_t>(childIndex)];
}

namespace {

bool IsDynamicPart(const ColliderEntry* e) {
    return e->role == EntryRole::BodyPart && !e->body->kinematic;
}

// Velocity of the entry's body at a world point, from the values saved around the step: linear
// velocity plus spin crossed with the arm. A spin of (0, 2, 0) one unit along X adds (0, 0, -2).
// Controllers report their own velocity, other colliders without a body give zero.
Vector3 VelocityAt(const ColliderEntry* e, const btVector3& point) {
    if (e->body) {
        const BodyEntry& b = *e->body;
        return FromBt(b.preVelocity + b.preAngular.cross(point - b.body->getCenterOfMassPosition()));
    }
    if (e->role == EntryRole::Controller)
        return static_cast<const CharacterController*>(e->collider)->velocity();
    return Vector3(0, 0, 0);
}

// Describes the other side of a collision. The transform is the body's when there is one, while
// gameObject stays the collider's own. The caller fills in the contact points and their count.
void FillCollision(Collision& out, const ColliderEntry* other, Vector3 relativeVelocity) {
    out.relativeVelocity = relativeVelocity;
    out.collider = other->collider;
    out.rigidbody = other->body ? other->body->rb : nullptr;
    out.gameObject = other->collider->gameObject();
    out.transform =
        out.rigidbody ? static_cast<Component*>(out.rigidbody)->transform() : other->collider->transform();
    out.contactCount = 0;
}

}  // namespace

// Turns Bullet's contact manifolds into a sorted list of touching pairs and compares it with the
// previous step's list to queue enters and exits.
void PhysicsWorldImpl::ScanContacts() {
    currentPairs.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while two boxes overlap, even if the shapes inside have no
        // contact.
        if (points == 0)
            continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderEntry* e0 = EntryOf(m->getBody0(), first.m_index0);
        ColliderEntry* e1 = EntryOf(m->getBody1(), first.m_index1);
        if (!e0 || !e1 || e0 == e1)
            continue;
        const bool trigger = e0->trigger || e1->trigger;
        if (!trigger && !IsDynamicPart(e0) && !IsDynamicPart(e1))
            continue;
        float nearest = m->getContactPoint(0).getDistance();
        for (int p = 1; p < points; ++p)
            nearest = std::min(nearest, m->getContactPoint(p).getDistance());
        // Triggers need real overlap, solid pairs may be a little apart: a gap of 0.003 counts as
        // a touch for solids but not for a trigger.
        if (trigger ? nearest >= 0.f : nearest > kTouchDistance)
            continue;
        TouchPair pair;
        pair.trigger = trigger;
        pair.manifold = m;
        // Bullet may list the two objects in either order. Ordering by id gives a pair the same
        // key at each step, and aIsBody0 remembers the original order for the normal's sign.
        pair.aIsBody0 = e0->id < e1->id;
        pair.a = pair.aIsBody0 ? e0 : e1;
        pair.b = pair.aIsBody0 ? e1 : e0;
        pair.idA = pair.a->id;
        pair.idB = pair.b->id;
        currentPairs.push_back(pair);
    }
    // The walk below needs sorted lists. Two colliders can also share several manifolds, of which
    // one is kept, so they cause a single event.
    std::sort(currentPairs.begin(), currentPairs.end());
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                   [](const TouchPair& x, const TouchPair& y) { return x.SameKey(y); }),
                       currentPairs.end());

    // Walk both sorted lists: new keys began touching, vanished keys stopped.
    size_t i = 0, j = 0;
    // With A and C now and A and B before, in sorted order, A advances both lists, B has ended and
    // C has begun.
    while (i < currentPairs.size() || j < previousPairs.size()) {
        const bool takeNew =
            j == previousPairs.size() || (i < currentPairs.size() && currentPairs[i] < previousPairs[j]);
        const bool takeOld =
            i == currentPairs.size() || (j < previousPairs.size() && previousPairs[j] < currentPairs[i]);
        if (!takeNew && !takeOld) {
            ++i;
            ++j;
            continue;
        }
        const TouchPair& p = takeNew ? currentPairs[i++] : previousPairs[j++];
        // Solid pairs have no exit event. This also means that the manifold pointer of an old
        // pair, which Bullet may have freed, is not read below.
        if (takeOld && !p.trigger)
            continue;
        ContactEvent ev;
        ev.a = p.a->collider;
        ev.b = p.b->collider;
        if (p.trigger) {
            ev.type = takeNew ? ContactEvent::Type::TriggerEnter : ContactEvent::Type::TriggerExit;
        } else {
            ev.type = ContactEvent::Type::CollisionEnter;
            const btPersistentManifold* m = p.manifold;
            const btManifoldPoint& first = m->getContactPoint(0);
            const btVector3 at = (first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f;
            const Vector3 va = VelocityAt(p.a, at);
            const Vector3 vb = VelocityAt(p.b, at);
            // Both sides get the other's velocity minus their own, so the two vectors are
            // opposite.
            FillCollision(ev.forA, p.b, vb - va);
            FillCollision(ev.forB, p.a, va - vb);
            const int n = std::min(m->getNumContacts(), Collision::kMaxContacts);
            for (int k = 0; k < n; ++k) {
                const btManifoldPoint& mp = m->getContactPoint(k);
                // Bullet's normal points from body 1 towards body 0.
                const Vector3 towardA = FromBt(mp.m_normalWorldOnB) * (p.aIsBody0 ? 1.f : -1.f);
                const Vector3 point = FromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
                ev.forA.contactBuffer[k] = {point, towardA, mp.getDistance(), p.a->collider, p.b->collider};
                ev.forB.contactBuffer[k] = {point, -towardA, mp.getDistance(), p.b->collider, p.a->collider};
            }
            ev.forA.contactCount = ev.forB.contactCount = n;
        }
        events.push_back(std::move(ev));
    }
    // The new list becomes the previous one, and the old buffer is reused by the next scan without
    // a fresh allocation.
    std::swap(previousPairs, currentPairs);
}

namespace {

// Calls f for the Behaviours of an active object; a null or inactive object hears nothing. The
// size and the element are read anew in each round, so a component added by a callback is visited
// too.
template <class F>
void ForEachBehaviour(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy())
        return;
    // Index loop: a callback may add components to this very object.
    for (size_t i = 0; i < go->components().size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go->components()[i].get()))
            f(b);
    }
}

// The collider's object hears of it, and so does its body's object when that is another one.
template <class F>
void NotifyOwners(Collider* self, F&& f) {
    GameObject* go = self->gameObject();
    ForEachBehaviour(go, f);
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != go)
        ForEachBehaviour(rb->gameObject(), f);
}

}  // namespace

void PhysicsWorldImpl::Dispatch() {
    // A callback may end up here again. The outer loop is still running and picks up whatever was
    // queued, so the inner call just returns.
    if (dispatching)
        return;
    dispatching = true;
    // Callbacks may disable colliders, which queues exits: those are delivered in this same pass.
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, because callbacks can append to events and a reference would dangle once the
        // vector grows.
        const ContactEvent ev = events[i];
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        switch (ev.type) {
            case ContactEvent::Type::TriggerEnter:
                if (a && b) {
                    NotifyOwners(a, [b](Behaviour* x) { x->OnTriggerEnter(b); });
                    // Callbacks on the first side may have destroyed either collider, so both
                    // handles are asked again before the second side is told.
                    if (ev.b.Get())
                        NotifyOwners(b, [a = ev.a.Get()](Behaviour* x) { x->OnTriggerEnter(a); });
                }
                break;
            case ContactEvent::Type::TriggerExit:
                // An exit is still told to the side that is left when the other one is gone, so
                // the collider passed to OnTriggerExit can be null.
                if (a)
                    NotifyOwners(a, [b](Behaviour* x) { x->OnTriggerExit(b); });
                if (b)
                    NotifyOwners(b, [a = ev.a.Get()](Behaviour* x) { x->OnTriggerExit(a); });
                break;
            case ContactEvent::Type::CollisionEnter:
                if (a && b) {
                    NotifyOwners(a, [&ev](Behaviour* x) { x->OnCollisionEnter(ev.forA); });
                    // ev.forB names a's collider and objects by plain pointers, so it is passed on
                    // only while both colliders still exist.
                    if (ev.a.Get() && ev.b.Get())
                        NotifyOwners(b, [&ev](Behaviour* x) { x->OnCollisionEnter(ev.forB); });
                }
                break;
        }
    }
    events.clear();
    dispatching = false;
}

}  // namespace Engine
