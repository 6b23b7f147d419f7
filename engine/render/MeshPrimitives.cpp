/*
 * Builds the engine's basic meshes from plain arrays of positions, normals, texture coordinates
 * and triangle indices. Each shape function fills these arrays, some with the help of Lathe for
 * stacked rings or Cap for end discs, then passes them to Finish. Finish turns the triangles to
 * agree with the normals, moves the arrays into a new Mesh, splits it into facets on request and
 * computes its bounds. A shape must therefore supply correct outward normals, but may list a
 * triangle's corners in either order. No state is kept between calls.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Builders write triangles in any order; this turns each so its front faces the way its normals
// point, which is what clockwise-front drawing needs.
void FixWinding(const std::vector<Vector3>& v, const std::vector<Vector3>& n, std::vector<uint32_t>& tris) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // The cross product points to the side this corner order faces. For Quad's first triangle
        // it is (0, 0, 1) while the normals sum to (0, 0, -3), so the dot product is negative and
        // 0, 1, 2 becomes 0, 2, 1.
        const Vector3 face = glm::cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]);
        // The sum needs no normalising because only the sign of the dot product matters. All three
        // corners are used, since on a curved surface their normals differ.
        const Vector3 wanted = n[tris[i]] + n[tris[i + 1]] + n[tris[i + 2]];
        if (glm::dot(face, wanted) < 0.f)
            std::swap(tris[i + 1], tris[i + 2]);
    }
}

// Common last step of every shape. The order matters: FixWinding reads the arrays before they are
// moved away, and MakeFlat derives its normals from the corner order, so unfixed triangles would
// get normals pointing inwards.
std::shared_ptr<Mesh> Finish(std::string name, std::vector<Vector3> v, std::vector<Vector3> n,
                             std::vector<Vector2> uv, std::vector<uint32_t> tris, bool flat) {
    FixWinding(v, n, tris);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = std::move(v);
    mesh->normals = std::move(n);
    mesh->uv = std::move(uv);
    mesh->SetTriangles(std::move(tris), 0);
    if (flat)
        MeshPrimitives::MakeFlat(*mesh);
    mesh->RecalculateBounds();
    return mesh;
}

// Rows of rings from the top pole to the bottom one; `lift` moves each row up or down.
struct Ring {
    float theta;
    float lift;
};

// Sweeps each row around the Y axis on a circle of radius 0.5 * sin(theta), then joins
// neighbouring rows with two triangles per cell. The normal is the unlifted direction from the
// sphere's centre, so lifting a row moves it without changing its shading.
void Lathe(const std::vector<Ring>& rows, int segments, float totalHeight, std::vector<Vector3>& v,
           std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<uint32_t>& tris) {
    // The first and last columns share positions but not texture coordinates (u is 0 and 1).
    // Without the extra column the last cell would squeeze the whole texture backwards into one
    // segment.
    const int cols = segments + 1;
    for (const Ring& r : rows) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 dir(std::sin(r.theta) * std::cos(phi), std::cos(r.theta),
                              std::sin(r.theta) * std::sin(phi));
            const Vector3 p = dir * 0.5f + Vector3(0, r.lift, 0);
            v.push_back(p);
            n.push_back(dir);
            // Maps height to 0..1 from bottom to top. For a capsule with totalHeight 2, y runs
            // from -1 to 1 and the second coordinate from 0 to 1.
            uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments), 0.5f + p.y / totalHeight);
        }
    }
    for (int i = 0; i + 1 < static_cast<int>(rows.size()); ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<uint32_t>(i * cols + j), b = static_cast<uint32_t>((i + 1) * cols + j);
            const uint32_t c = b + 1, d = a + 1;
            // On a first row at the pole, a and d are the same point, so this triangle would have
            // no area and is left out. Rows that start below the pole keep it.
            if (i > 0 || rows[0].theta > 0.f)
                tris.insert(tris.end(), {a, c, d});
            // The same at the bottom pole, where b and c coincide. The small tolerance is there
            // because the last theta comes out of a float division and may not equal PI exactly.
            if (i + 2 < static_cast<int>(rows.size()) || rows.back().theta < Mathf::PI - 1e-4f)
                tris.insert(tris.end(), {a, b, c});
        }
    }
}

// Appends a disc of radius 0.5 at height y as a fan around a centre vertex. It has its own rim
// vertices because the side wall's normals at the same points face outwards, not along Y. Both
// caps list corners in the same order, and FixWinding turns the one that faces the wrong way.
void Cap(float y, float normalY, int segments, std::vector<Vector3>& v, std::vector<Vector3>& n,
         std::vector<Vector2>& uv, std::vector<uint32_t>& tris) {
    // Taken before anything is pushed, so the indices stay right when v already holds other parts
    // of the shape.
    const auto centre = static_cast<uint32_t>(v.size());
    v.emplace_back(0, y, 0);
    n.emplace_back(0, normalY, 0);
    uv.emplace_back(0.5f, 0.5f);
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        v.emplace_back(0.5f * std::cos(phi), y, 0.5f * std::sin(phi));
        n.emplace_back(0, normalY, 0);
        uv.emplace_back(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi));
    }
    for (int j = 0; j < segments; ++j) {
        tris.insert(tris.end(),
                    {centre, centre + 1 + static_cast<uint32_t>(j), centre + 2 + static_cast<uint32_t>(j)});
    }
}

}  // namespace

// Rebuilds the mesh with three fresh vertices per triangle: two triangles sharing an edge go from
// 4 vertices to 6. The existing corner order decides which way the new normals point. Sub-mesh
// numbers are kept, so materials still match.
void MeshPrimitives::MakeFlat(Mesh& mesh) {
    Mesh flat;
    // Optional arrays are carried over only when they have one entry per vertex. Otherwise
    // indexing them by vertex could run past their end, and the result has that array empty.
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    const bool hasColors = mesh.colors.size() == mesh.vertices.size();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<uint32_t>& src = mesh.GetTriangles(s);
        std::vector<uint32_t> tris;
        tris.reserve(src.size());
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            // A triangle naming a vertex that does not exist is dropped, so the result may have
            // fewer triangles than the source.
            if (src[i] >= mesh.vertices.size() || src[i + 1] >= mesh.vertices.size() ||
                src[i + 2] >= mesh.vertices.size()) {
                continue;
            }
            const Vector3 a = mesh.vertices[src[i]], b = mesh.vertices[src[i + 1]],
                          c = mesh.vertices[src[i + 2]];
            const Vector3 normal = Vec::Normalized(glm::cross(b - a, c - a));
            for (int k = 0; k < 3; ++k) {
                const uint32_t from = src[i + static_cast<size_t>(k)];
                tris.push_back(static_cast<uint32_t>(flat.vertices.size()));
                flat.vertices.push_back(mesh.vertices[from]);
                flat.normals.push_back(normal);
                if (hasUv)
                    flat.uv.push_back(mesh.uv[from]);
                if (hasColors)
                    flat.colors.push_back(mesh.colors[from]);
            }
        }
        flat.SetTriangles(std::move(tris), s);
    }
    // The results are built apart and moved in only now, because the loop above still reads the
    // old vertices and triangle lists.
    mesh.vertices = std::move(flat.vertices);
    mesh.normals = std::move(flat.normals);
    mesh.uv = std::move(flat.uv);
    mesh.colors = std::move(flat.colors);
    for (int s = 0; s < flat.subMeshCount(); ++s)
        mesh.SetTriangles(flat.GetTriangles(s), s);
    mesh.MarkChanged();
}

std::shared_ptr<Mesh> MeshPrimitives::Cube(bool /*flat*/) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            const Vector3 normal = axes[axis] * sign;
            // The two in-plane axes follow the normal's axis in cyclic order: X takes Y and Z, Y
            // takes Z and X. Their cross product is the positive axis, so the three negative faces
            // come out reversed and FixWinding turns them.
            const Vector3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            const auto base = static_cast<uint32_t>(v.size());
            const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vector2& c : corners) {
                // For the +X face and corner (-1, -1) this gives (0.5, -0.5, -0.5). Six faces of
                // four corners make 24 vertices, as the normals differ across an edge.
                v.push_back(0.5f * (normal + u * c.x + w * c.y));
                n.push_back(normal);
                uv.emplace_back(0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y);
            }
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // Every face is already flat: four corners share one normal.
    return Finish("Cube", std::move(v), std::move(n), std::move(uv), std::move(tris), false);
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(int segments, bool flat) {
    segments = std::clamp(segments, 3, 256);
    // At least two rings, so there is a row between the poles; 3 segments would otherwise give one
    // ring and no surface. 16 segments give 8 rings, hence 9 rows of 17 vertices.
    const int rings = std::max(2, segments / 2);
    std::vector<Ring> rows;
    for (int i = 0; i <= rings; ++i)
        rows.push_back({Mathf::PI * static_cast<float>(i) / static_cast<float>(rings), 0.f});
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    Lathe(rows, segments, 1.f, v, n, uv, tris);
    return Finish("Sphere", std::move(v), std::move(n), std::move(uv), std::move(tris), flat);
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(int segments, bool flat) {
    segments = std::clamp(segments, 3, 256);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    const int cols = segments + 1;
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? 1.f : -1.f;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            v.emplace_back(0.5f * std::cos(phi), y, 0.5f * std::sin(phi));
            n.emplace_back(std::cos(phi), 0.f, std::sin(phi));
            uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments), row == 0 ? 1.f : 0.f);
        }
    }
    for (int j = 0; j < segments; ++j) {
        const auto a = static_cast<uint32_t>(j), b = static_cast<uint32_t>(cols + j);
        tris.insert(tris.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    // The wall already holds 2 * cols vertices here; the caps append theirs after it.
    Cap(1.f, 1.f, segments, v, n, uv, tris);
    Cap(-1.f, -1.f, segments, v, n, uv, tris);
    return Finish("Cylinder", std::move(v), std::move(n), std::move(uv), std::move(tris), flat);
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(int segments) {
    segments = std::clamp(segments, 4, 256);
    // Clearing the lowest bit makes the ring count even, so row rings / 2 lies exactly on the
    // equator. 14 segments give 7, rounded down to 6.
    const int rings = std::max(2, segments / 2) & ~1;
    std::vector<Ring> rows;
    for (int i = 0; i <= rings / 2; ++i)
        rows.push_back({Mathf::PI * static_cast<float>(i) / static_cast<float>(rings), 0.5f});
    // The equator row is added a second time with the opposite lift. The two copies, at y 0.5 and
    // -0.5, have horizontal normals, and the cells between them form the straight wall.
    for (int i = rings / 2; i <= rings; ++i)
        rows.push_back({Mathf::PI * static_cast<float>(i) / static_cast<float>(rings), -0.5f});
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    Lathe(rows, segments, 2.f, v, n, uv, tris);
    return Finish("Capsule", std::move(v), std::move(n), std::move(uv), std::move(tris), false);
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(float size, int cells) {
    cells = std::clamp(cells, 1, 1024);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(cells);
            const float fz = static_cast<float>(z) / static_cast<float>(cells);
            v.emplace_back((fx - 0.5f) * size, 0.f, (fz - 0.5f) * size);
            n.emplace_back(0, 1, 0);
            uv.emplace_back(fx, fz);
        }
    }
    // One more vertex than cells per side, which is also the step from a vertex to its neighbour
    // in the next row. 10 cells give 121 vertices and 200 triangles.
    const int cols = cells + 1;
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const auto a = static_cast<uint32_t>(z * cols + x), b = static_cast<uint32_t>((z + 1) * cols + x);
            tris.insert(tris.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return Finish("Plane", std::move(v), std::move(n), std::move(uv), std::move(tris), false);
}

std::shared_ptr<Mesh> MeshPrimitives::Quad() {
    std::vector<Vector3> v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    // These normals, not the index list below, decide which side is the front.
    std::vector<Vector3> n(4, Vector3(0, 0, -1));
    std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return Finish("Quad", std::move(v), std::move(n), std::move(uv), {0, 1, 2, 0, 2, 3}, false);
}

std::shared_ptr<Mesh> MeshPrimitives::DecalQuad() {
    std::vector<Vector3> v = {{0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    std::vector<Vector3> n(4, Vector3(0, 0, 1));
    // Seen from the front (+Z) the viewer's right is -X, so u grows towards -X.
    std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return Finish("DecalQuad", std::move(v), std::move(n), std::move(uv), {0, 1, 2, 0, 2, 3}, false);
}

}  // namespace Engine
