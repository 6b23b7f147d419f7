/*
 * Finds where a segment meets colliders. Run hands the segment to Bullet's broad phase, which
 * calls process for the objects whose boxes the ray crosses; process resolves the collider entries
 * behind the object, Test picks a routine by shape type, and Offer keeps or drops the result. Hits
 * are measured as a fraction of the segment, 0 at its start and 1 at its end, so results of
 * different routines compare directly. Normals reach Offer in world axes.
 */
#include "engine/physics/RayCaster.h"

#include "engine/geometry/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Stands for "no hit yet": far above 1, the largest fraction a hit can have.
constexpr float kBig = 1e30f;

// Ray (o + t·d, t in [0, 1]) against boxes, spheres and capsules in the shape's own frame. Each
// returns false when the ray misses or starts inside.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t, btVector3& n) {
    // Slab method: the ray is inside the box while it is between the two planes of all three axes.
    // With half extents 1, o.x = -3 and d.x = 4, it is between the x planes from t = 0.5 to 1, so
    // it hits at 0.5 with normal (-1, 0, 0).
    float enter = -kBig, leave = kBig;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes: dividing would blow up, and the ray is either between
        // them all the way or misses.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i])
                return false;
            continue;
        }
        float t0 = (-half[i] - o[i]) / d[i];
        float t1 = (half[i] - o[i]) / d[i];
        float s = -1.f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.f;
        }
        // The last plane crossed on the way in is the face that is hit, so it also gives the
        // normal.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    // No axis means a segment without length; a negative entry means the start is already inside
    // or past the box.
    if (axis < 0 || enter < 0.f || enter > 1.f)
        return false;
    t = enter;
    n.setZero();
    n[axis] = sign;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    // Solves a·t² + 2b·t + c = 0; halving the middle term drops the usual factors 4 and 2. For r =
    // 1, o.z = -3 and d.z = 4: a = 16, b = -12, c = 8, disc = 16, so hit = (12 - 4) / 16 = 0.5.
    const float a = d.length2();
    const float b = o.dot(d);
    const float c = o.length2() - r * r;
    if (c < 0.f || a <= 0.f)
        return false;  // Starts inside.
    const float disc = b * b - a * c;
    if (disc < 0.f)
        return false;
    // The smaller root is the entry point; the larger one is where the ray leaves.
    const float hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0.f || hit > 1.f)
        return false;
    t = hit;
    n = (o + d * hit).normalized();
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, int axis, float halfHeight, float r, float& t,
                btVector3& n) {
    // Nearest point on the capsule's inner segment. It serves both the inside test and the normal,
    // which is why side and ends need no separate normals.
    const auto closestOnAxis = [&](const btVector3& p) {
        btVector3 q(0, 0, 0);
        q[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
        return q;
    };
    if ((o - closestOnAxis(o)).length2() < r * r)
        return false;  // Starts inside.
    float best = kBig;
    // The side: the cylinder around the axis, within the straight part.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Dropping the axis component turns the side into a circle test in the u, v plane. When a is
    // near zero the ray runs along the axis and can enter only through an end.
    const float a = d[u] * d[u] + d[v] * d[v];
    if (a > 1e-12f) {
        const float b = o[u] * d[u] + o[v] * d[v];
        const float c = o[u] * o[u] + o[v] * o[v] - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.f) {
            const float hit = (-b - std::sqrt(disc)) / a;
            const float along = o[axis] + d[axis] * hit;
            if (hit >= 0.f && hit <= 1.f && along >= -halfHeight && along <= halfHeight)
                best = hit;
        }
    }
    // The two rounded ends.
    for (float end : {-halfHeight, halfHeight}) {
        // Whole spheres are tested, though half of each lies within the capsule. A ray reaching
        // that inner half has already crossed the outer surface at a smaller fraction, so the
        // minimum stays right.
        btVector3 c(0, 0, 0);
        c[axis] = end;
        float hit;
        btVector3 unused;
        if (RaySphere(o - c, d, r, hit, unused) && hit < best)
            best = hit;
    }
    if (best > 1.f)
        return false;
    t = best;
    const btVector3 p = o + d * best;
    n = (p - closestOnAxis(p)).normalized();
    return true;
}

// Ray against one triangle (a, b, c); t along the segment, or false.
bool RayTriangle(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                 const btVector3& c, float& t, btVector3& n) {
    // Möller–Trumbore: u and v are the hit's weights along e1 and e2, and the point is in the
    // triangle when both are at least 0 and their sum is at most 1.
    const btVector3 e1 = b - a, e2 = c - a;
    const btVector3 p = d.cross(e2);
    // Near zero when the ray is parallel to the triangle or the triangle has no area. Passing this
    // test also means e1 × e2 is not zero, so the normal can be normalized below.
    const float det = e1.dot(p);
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.f / det;
    const btVector3 s = o - a;
    const float u = s.dot(p) * inv;
    // The small tolerance keeps a ray aimed at an edge shared by two triangles from slipping
    // between them.
    if (u < -1e-6f || u > 1.f + 1e-6f)
        return false;
    const btVector3 q = s.cross(e1);
    const float v = d.dot(q) * inv;
    if (v < -1e-6f || u + v > 1.f + 1e-6f)
        return false;
    const float hit = e2.dot(q) * inv;
    if (hit < 0.f || hit > 1.f)
        return false;
    t = hit;
    n = e1.cross(e2);
    // Both sides count as hits, so the normal is turned to face the ray's start.
    if (n.dot(d) > 0.f)
        n = -n;
    n.normalize();
    return true;
}

// Ray against a height field in terrain-local metres (origin at sample (0, 0)): walks the cells the
// ray crosses in order, testing triangles only where the ray comes down to the cell's highest corner.
// The triangles split each cell from (x + 1, z) to (x, z + 1), as Bullet's height field does.
bool RayTerrain(const TerrainData& data, const btVector3& o, const btVector3& d, float& t, btVector3& n) {
    const int res = data.heightmapResolution();
    const Vector3 size = data.size();
    // There is one cell fewer than samples per side: 5 samples over 8 m give cells of 2 m.
    const float cx = size.x / float(res - 1), cz = size.z / float(res - 1);
    const std::vector<float>& h = data.heights();
    const auto height = [&](int x, int z) { return h[static_cast<size_t>(z * res + x)] * size.y; };
    // Clip the segment to the terrain's box.
    float t0 = 0.f, t1 = 1.f;
    const float lo[3] = {0.f, 0.f, 0.f}, hi[3] = {size.x, size.y, size.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    const btVector3 start = o + d * t0;
    // A start on the far edge would floor to a cell that does not exist: x = 8 with 2 m cells
    // gives 4, clamped to 3, the last one for 5 samples.
    int ix = std::clamp(static_cast<int>(std::floor(start.x() / cx)), 0, res - 2);
    int iz = std::clamp(static_cast<int>(std::floor(start.z() / cz)), 0, res - 2);
    const int stepX = d.x() > 0.f ? 1 : -1, stepZ = d.z() > 0.f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // dtx and dtz are the fractions needed to cross one cell; nextX and nextZ are where the next
    // grid line is met. With cx = 2, o.x = 1 and d.x = 8, nextX is 0.125 and dtx 0.25. Infinity
    // keeps an axis without movement from being stepped.
    const float dtx = std::fabs(d.x()) > 1e-12f ? cx / std::fabs(d.x()) : inf;
    const float dtz = std::fabs(d.z()) > 1e-12f ? cz / std::fabs(d.z()) : inf;
    float nextX = std::fabs(d.x()) > 1e-12f ? ((float(ix + (stepX > 0 ? 1 : 0)) * cx) - o.x()) / d.x() : inf;
    float nextZ = std::fabs(d.z()) > 1e-12f ? ((float(iz + (stepZ > 0 ? 1 : 0)) * cz) - o.z()) / d.z() : inf;
    float enter = t0;
    while (enter <= t1) {
        const float leave = std::min({nextX, nextZ, t1});
        const float y0 = o.y() + d.y() * enter, y1 = o.y() + d.y() * leave;
        const float h00 = height(ix, iz), h10 = height(ix + 1, iz), h01 = height(ix, iz + 1),
                    h11 = height(ix + 1, iz + 1);
        // Over one cell the ray's height is linear, so its lower end is enough to rule the cell
        // out.
        if (std::min(y0, y1) <= std::max({h00, h10, h01, h11})) {
            const btVector3 p00(float(ix) * cx, h00, float(iz) * cz),
                p10(float(ix + 1) * cx, h10, float(iz) * cz);
            const btVector3 p01(float(ix) * cx, h01, float(iz + 1) * cz),
                p11(float(ix + 1) * cx, h11, float(iz + 1) * cz);
            float best = inf;
            float hit;
            btVector3 normal;
            // The triangles get the full segment, not the part in this cell, so hit is already the
            // fraction to return.
            if (RayTriangle(o, d, p00, p01, p10, hit, normal) && hit < best) {
                best = hit;
                n = normal;
            }
            if (RayTriangle(o, d, p10, p01, p11, hit, normal) && hit < best) {
                best = hit;
                n = normal;
            }
            // Cells are visited in ray order, so the first one with a hit ends the walk. Infinity
            // fails this test when neither triangle was hit.
            if (best <= t1) {
                t = best;
                return true;
            }
        }
        if (leave >= t1)
            break;
        // On a tie z steps first; the next pass then covers a span of zero length before x steps.
        if (nextX < nextZ) {
            ix += stepX;
            nextX += dtx;
            if (ix < 0 || ix > res - 2)
                break;
        } else {
            iz += stepZ;
            nextZ += dtz;
            if (iz < 0 || iz > res - 2)
                break;
        }
        enter = leave;
    }
    return false;
}

// Collects what Bullet's own ray test finds on one shape.
struct ShapeRay final : btCollisionWorld::RayResultCallback {
    // Makes Bullet use its GJK cast for convex shapes instead of the default simplex one.
    ShapeRay() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Returning the new fraction lets Bullet skip whatever lies farther. Setting
        // m_collisionObject is what makes hasHit() true.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : world * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart >= 0
                       ? r.m_localShapeInfo->m_triangleIndex
                       : -1;
        return r.m_hitFraction;
    }
    btMatrix3x3 world = btMatrix3x3::getIdentity();
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

}  // namespace

RayCaster::RayCaster(const btVector3& f, const btVector3& t, std::vector<RayHitRecord>* hits)
    : from(f), to(t), all(hits) {
    // The broad phase tests boxes with a unit direction, so its limit m_lambda_max is a length,
    // unlike the 0 to 1 fractions of hits. A segment without length gets an arbitrary axis to
    // avoid dividing by zero.
    btVector3 dir = to - from;
    const float length = dir.length();
    dir = length > 0.f ? dir / length : btVector3(1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.f;
    }
    m_lambda_max = length;
}

void RayCaster::Run(btBroadphaseInterface& broadphase) {
    broadphase.rayTest(from, to, *this);
}

bool RayCaster::process(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The user pointer must have been stored as a WorldObject; its kind decides which entry type
    // it is cast to.
    auto* owner = static_cast<WorldObject*>(object->getUserPointer());
    if (!owner)
        return true;
    if (owner->kind == WorldObject::Kind::Collider) {
        auto* e = static_cast<ColliderEntry*>(owner);
        if (Accept(*e))
            Test(*e, object, object->getWorldTransform());
        return true;
    }
    // A body is one Bullet object with several colliders, so its parts are tested singly to let
    // Accept and the hit name a collider. Followers have objects of their own and arrive
    // separately.
    auto* body = static_cast<BodyEntry*>(owner);
    for (ColliderEntry* part : body->parts) {
        if (Accept(*part))
            Test(*part, object, object->getWorldTransform() * part->partPose);
    }
    return true;
}

void RayCaster::Test(ColliderEntry& e, btCollisionObject* object, const btTransform& shapeWorld) {
    const btCollisionShape* shape = e.shape.get();
    const int type = shape->getShapeType();
    float t = 0.f;
    btVector3 n(0, 0, 0);
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE) {
        // Moving the ray into the shape's frame keeps lengths, so t needs no conversion; only the
        // normal is rotated back.
        const btTransform toLocal = shapeWorld.inverse();
        const btVector3 o = toLocal * from;
        const btVector3 d = toLocal.getBasis() * (to - from);
        bool hit = false;
        if (type == BOX_SHAPE_PROXYTYPE) {
            hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
        } else if (type == SPHERE_SHAPE_PROXYTYPE) {
            hit = RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
        } else {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            hit =
                RayCapsule(o, d, capsule->getUpAxis(), capsule->getHalfHeight(), capsule->getRadius(), t, n);
        }
        if (hit)
            Offer(e, t, shapeWorld.getBasis() * n, -1);
        return;
    }
    if (type == TERRAIN_SHAPE_PROXYTYPE && e.params.kind == ColliderShape::Terrain) {
        // The terrain's box starts at its corner: the shape's origin sits at its centre.
        const auto& data = *static_cast<const TerrainData*>(e.params.data);
        // Only the origin is used: terrain is treated as unrotated, so the normal is already in
        // world axes.
        const btVector3 corner = shapeWorld.getOrigin() - ToBt(data.size() * 0.5f);
        if (RayTerrain(data, from - corner, to - from, t, n))
            Offer(e, t, n, -1);
        return;
    }
    // Meshes and hulls go to Bullet, with the part's own shape and pose rather than the body's
    // compound.
    ShapeRay cb;
    cb.world = shapeWorld.getBasis();
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), object, shape, shapeWorld,
                                    cb);
    if (cb.hasHit())
        Offer(e, cb.m_closestHitFraction, cb.normal, cb.triangle);
}

void RayCaster::Offer(ColliderEntry& e, float fraction, const btVector3& normal, int triangle) {
    // With a list, each collider keeps one record, its nearest, in the order found and not by
    // distance. The list is not cleared here, and hasHit and closest stay untouched.
    if (all) {
        for (RayHitRecord& h : *all) {
            if (h.entry == &e) {
                if (fraction < h.fraction)
                    h = {&e, fraction, normal, triangle};
                return;
            }
        }
        all->push_back({&e, fraction, normal, triangle});
        return;
    }
    if (hasHit && fraction >= closest.fraction)
        return;
    hasHit = true;
    closest = {&e, fraction, normal, triangle};
}

}  // namespace Engine
