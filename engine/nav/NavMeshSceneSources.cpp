/*
 * Turns static scene colliders into the geometry a navigation bake reads. Gather empties the
 * source lists, then walks the colliders: terrains are handed over by data and position, while
 * other marked shapes go through ShapeOf and become world-space triangles. ShapeOf picks a builder
 * by collider shape, and the source's mode picks the list that receives the result. The builders
 * append to the triangle set they are given, so each offsets its indices by the vertices already
 * there.
 */
#include "engine/nav/NavMeshSceneSources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace Engine {

namespace {

constexpr int kRingSides = 12;  // Round shapes become 12-sided prisms: close enough to keep agents off.

void AddBox(NavMeshTriangles& out, const Transform& t, Vector3 center, Vector3 size) {
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    // The bits of i choose the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5 is therefore
    // +x, -y, +z. The face table below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(center.x + ((i & 1) ? 0.5f : -0.5f) * size.x,
                            center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                            center.z + ((i & 4) ? 0.5f : -0.5f) * size.z);
        out.vertices.push_back(t.TransformPoint(local));
    }
    // Two triangles for each of the six faces, as corner numbers before the base is added.
    static const uint32_t faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (uint32_t f : faces)
        out.indices.push_back(base + f);
}

// A closed prism around `axis` from `a` to `b`, its ends widened to `radius` (capsules, spheres).
void AddRoundPrism(NavMeshTriangles& out, Vector3 a, Vector3 b, float radius) {
    Vector3 axis = b - a;
    const float length = glm::length(axis);
    // A sphere passes the same point twice, which leaves no direction to normalise, so the prism
    // stands upright.
    axis = length > 1e-5f ? axis / length : Vector3(0.f, 1.f, 0.f);
    // Both ends move out by the radius, so a sphere of radius 2 centred at height 5 spans heights
    // 3 to 7.
    a -= axis * radius;
    b += axis * radius;
    // The cross product shrinks to nothing when both vectors are parallel. An axis within about 26
    // degrees of vertical is therefore crossed with x instead of y.
    const Vector3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vector3(0, 1, 0)))
                                                 : glm::normalize(glm::cross(axis, Vector3(1, 0, 0)));
    const Vector3 other = glm::cross(axis, side);
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    // The ring at `a` fills the first 12 slots and the ring at `b` the next 12, so adding
    // kRingSides to an index gives the vertex opposite.
    for (int end = 0; end < 2; ++end) {
        const Vector3 c = end ? b : a;
        for (int i = 0; i < kRingSides; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kRingSides;
            out.vertices.push_back(c + (side * std::cos(angle) + other * std::sin(angle)) * radius);
        }
    }
    for (uint32_t i = 0; i < kRingSides; ++i) {
        // Wraps side 11 back to vertex 0 to close the ring.
        const uint32_t j = (i + 1) % kRingSides;
        out.indices.insert(out.indices.end(), {base + i, base + j, base + kRingSides + j});
        out.indices.insert(out.indices.end(), {base + i, base + kRingSides + j, base + kRingSides + i});
        // Each end is a fan from its ring's first vertex. Sides 0 and 11 already touch that vertex
        // and would give flat triangles, so 10 remain for each end.
        if (i >= 1 && i + 1 < kRingSides) {
            out.indices.insert(out.indices.end(), {base, base + i, base + j});
            out.indices.insert(out.indices.end(),
                               {base + kRingSides, base + kRingSides + j, base + kRingSides + i});
        }
    }
}

void AddMesh(NavMeshTriangles& out, const Transform& t, const Mesh& mesh) {
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    const Matrix4x4 m = t.localToWorldMatrix();
    for (const Vector3& v : mesh.vertices)
        out.vertices.push_back(Vector3(m * Vector4(v, 1.f)));
    const size_t count = mesh.vertices.size();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<uint32_t>& tris = mesh.GetTriangles(s);
        // One or two indices left over at the end are ignored: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // A triangle naming a missing vertex is left out rather than failing the whole bake.
            if (tris[i] >= count || tris[i + 1] >= count || tris[i + 2] >= count)
                continue;
            out.indices.insert(out.indices.end(), {base + tris[i], base + tris[i + 1], base + tris[i + 2]});
        }
    }
}

// The collider's shape in world space; false for shapes the bake does not read.
bool ShapeOf(const Collider& c, NavMeshTriangles& out) {
    const Transform& t = *c.transform();
    // Made positive so that a mirrored object does not end up with a negative radius.
    const Vector3 scale = glm::abs(t.lossyScale());
    switch (c.shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            AddBox(out, t, box.center, box.size);
            return true;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            const Vector3 centre = t.TransformPoint(sphere.center);
            // The largest scale is used for all directions: radius 1 under scale (1, 3, 2) becomes
            // 3, which covers the stretched shape.
            const float r = sphere.radius * std::max({scale.x, scale.y, scale.z});
            AddRoundPrism(out, centre, centre, r);
            return true;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            // The direction is used as a vector index below, so it has to stay within 0 to 2.
            const int axis = std::clamp(capsule.direction, 0, 2);
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = capsule.radius * across;
            // Distance from the centre to the middle of each round end; AddRoundPrism adds the
            // radius back. Height 2 with radius 0.5 gives 0.5. A capsule shorter than its own
            // width gives 0 and is treated as a sphere.
            const float half = std::max(capsule.height * scale[axis] * 0.5f - r, 0.f);
            Vector3 local(0.f);
            local[axis] = 1.f;
            const Vector3 dir = glm::normalize(t.TransformDirection(local));
            const Vector3 centre = t.TransformPoint(capsule.center);
            AddRoundPrism(out, centre - dir * half, centre + dir * half, r);
            return true;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            if (!mesh.sharedMesh)
                return false;
            AddMesh(out, t, *mesh.sharedMesh);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void NavMeshSceneSources::Gather(NavMeshBuildInput& input) {
    // All four lists are emptied, including the boxes, which are not refilled here because box
    // colliders arrive as triangles. Sources from an earlier gather would otherwise stay in the
    // bake.
    input.terrains.clear();
    input.walkable.clear();
    input.obstacleMeshes.clear();
    input.obstacleBoxes.clear();
    for (Collider* c : FindObjectsOfType<Collider>()) {
        // The Rigidbody is looked for in parents too, so a child collider of a moving body is left
        // out with it.
        if (!c->isActiveAndEnabled() || c->isTrigger || c->GetComponentInParent<Rigidbody>())
            continue;
        // Handled before the NavMeshSource lookup, since terrain needs no marker. Only its
        // position is passed on, not its rotation or scale.
        if (c->shape() == ColliderShape::Terrain) {
            const auto& terrain = static_cast<const TerrainCollider&>(*c);
            if (terrain.terrainData)
                input.terrains.push_back({terrain.terrainData, c->transform()->position()});
            continue;
        }
        const NavMeshSource* source = c->GetComponentInParent<NavMeshSource>();
        if (!source)
            continue;
        NavMeshTriangles shape;
        // Unsupported shapes and meshes without a usable triangle add no empty entry to the lists.
        if (!ShapeOf(*c, shape) || shape.indices.empty())
            continue;
        if (source->mode == NavMeshSourceMode::Walkable) {
            input.walkable.push_back(std::move(shape));
        } else {
            input.obstacleMeshes.push_back(std::move(shape));
        }
    }
}

}  // namespace Engine
