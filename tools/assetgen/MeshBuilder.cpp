/*
 * Builds flat-shaded solids by reducing each one to single triangles appended to the target mesh.
 * Box goes through Segment, and Segment, Slab and Tube place two matching rings of corners that
 * Loft joins and caps, while cones and Blob emit their triangles directly. All of them end in
 * Triangle, which uses a point inside the solid to decide the winding, so callers need not order
 * corners consistently. Paint sets the colours for faces added after it, and leaves earlier ones
 * as they are.
 */
#include "tools/assetgen/MeshBuilder.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/math/RandomGenerator.h"

namespace Assetgen {

namespace {

Vector3 Centroid(const std::vector<Vector3>& points) {
    Vector3 sum(0.f);
    for (const Vector3& p : points)
        sum += p;
    return sum / static_cast<float>(points.size());
}

// Two unit axes across `direction`, chosen so that the first stays horizontal where it can.
void CrossAxes(Vector3 direction, Vector3& across, Vector3& upward) {
    // The reference must not be parallel to the direction, or the cross product would vanish;
    // near-vertical directions therefore use Z instead of Y. The direction itself must not be
    // zero.
    const Vector3 d = glm::normalize(direction);
    const Vector3 reference = std::abs(d.y) > 0.95f ? Vector3(0.f, 0.f, 1.f) : Vector3(0.f, 1.f, 0.f);
    across = glm::normalize(glm::cross(reference, d));
    upward = glm::normalize(glm::cross(d, across));
}

}  // namespace

void MeshBuilder::Paint(Vector3 top, Vector3 under) {
    topColour = top;
    underColour = under;
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // Triangles with almost no area have no usable normal and are dropped, so solids may collapse
    // an edge to a point.
    if (length < 1e-9f)
        return;
    normal /= length;
    // If the normal points towards the inside point, two corners are swapped and the normal is
    // negated with them, which keeps winding and shading in agreement.
    if (glm::dot(normal, (a + b + c) / 3.f - inside) < 0.f) {
        std::swap(b, c);
        normal = -normal;
    }
    // Belly shading: faces looking down take the under colour, level ones a mix.
    const float up = std::clamp(normal.y * 0.5f + 0.65f, 0.f, 1.f);
    // A face looking straight up takes the top colour in full, a vertical wall 65% of it, and one
    // looking straight down still 15%.
    const Vector3 colour = underColour + (topColour - underColour) * up;
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const Vector3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(colour);
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
}

void MeshBuilder::Loft(const std::vector<Vector3>& ring0, const std::vector<Vector3>& ring1) {
    std::vector<Vector3> all = ring0;
    all.insert(all.end(), ring1.begin(), ring1.end());
    // The centroid of both rings serves as the inside point, which holds for a convex solid.
    const Vector3 inside = Centroid(all);
    const size_t n = ring0.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        Quad(ring0[i], ring0[j], ring1[j], ring1[i], inside);
    }
    // Each cap is a fan from corner 0, so a ring of n corners gives n - 2 triangles per end.
    for (size_t i = 1; i + 1 < n; ++i) {
        Triangle(ring0[0], ring0[i], ring0[i + 1], inside);
        Triangle(ring1[0], ring1[i], ring1[i + 1], inside);
    }
}

void MeshBuilder::Box(Vector3 centre, Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Along +Z the cross axes come out as +X and +Y, so size.x is the section's width and size.y
    // its height.
    Segment(centre - Vector3(0.f, 0.f, h.z), centre + Vector3(0.f, 0.f, h.z), size.x, size.y, size.x, size.y);
}

void MeshBuilder::Segment(Vector3 from, Vector3 to, float w0, float h0, float w1, float h1) {
    Vector3 across, upward;
    CrossAxes(to - from, across, upward);
    const std::array<Engine::Vector2, 4> corners{{{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}};
    std::vector<Vector3> ring0, ring1;
    for (const Engine::Vector2& c : corners) {
        ring0.push_back(from + across * (c.x * w0 * 0.5f) + upward * (c.y * h0 * 0.5f));
        ring1.push_back(to + across * (c.x * w1 * 0.5f) + upward * (c.y * h1 * 0.5f));
    }
    Loft(ring0, ring1);
}

void MeshBuilder::Tube(Vector3 from, Vector3 to, float r0, float r1, int sides) {
    Vector3 across, upward;
    CrossAxes(to - from, across, upward);
    std::vector<Vector3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        // The half step turns flat sides, not corners, towards the axes when there are four sides:
        // the corners sit at 45, 135, 225 and 315 degrees. The radius reaches the corners, so the
        // sides lie slightly closer in.
        const float a =
            2.f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const Vector3 offset = across * std::cos(a) + upward * std::sin(a);
        ring0.push_back(from + offset * r0);
        ring1.push_back(to + offset * r1);
    }
    if (r1 <= 0.f) {
        // A cone needs only its sides and the base cap. The inside point lies on the axis, a
        // quarter of the way from base to tip.
        const Vector3 inside = (Centroid(ring0) * 3.f + to) * 0.25f;
        for (int i = 0; i < sides; ++i) {
            const size_t j = static_cast<size_t>((i + 1) % sides);
            Triangle(ring0[static_cast<size_t>(i)], ring0[j], to, inside);
        }
        for (size_t i = 1; i + 1 < ring0.size(); ++i)
            Triangle(ring0[0], ring0[i], ring0[i + 1], inside);
        return;
    }
    Loft(ring0, ring1);
}

void MeshBuilder::Slab(Vector3 centre, Vector3 right, Vector3 up, const std::vector<Engine::Vector2>& outline,
                       float thickness) {
    // Only the normal is brought to unit length, so thickness is exact, while the lengths of right
    // and up scale the outline.
    const Vector3 normal = glm::normalize(glm::cross(right, up)) * (thickness * 0.5f);
    std::vector<Vector3> ring0, ring1;
    for (const Engine::Vector2& p : outline) {
        const Vector3 q = centre + right * p.x + up * p.y;
        ring0.push_back(q - normal);
        ring1.push_back(q + normal);
    }
    Loft(ring0, ring1);
}

void MeshBuilder::Blob(Vector3 centre, Vector3 radii, float jitter, uint64_t seed) {
    // The golden ratio, which places the twelve corners of a regular icosahedron.
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    std::array<Vector3, 12> v{{{-1, t, 0},
                               {1, t, 0},
                               {-1, -t, 0},
                               {1, -t, 0},
                               {0, -1, t},
                               {0, 1, t},
                               {0, -1, -t},
                               {0, 1, -t},
                               {t, 0, -1},
                               {t, 0, 1},
                               {-t, 0, -1},
                               {-t, 0, 1}}};
    static constexpr std::array<std::array<int, 3>, 20> kFaces{
        {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
         {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
         {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};
    Engine::RandomGenerator random(seed);
    for (Vector3& p : v) {
        const float scale = 1.f + jitter * random.Range(-0.5f, 0.5f);
        // Normalising puts the corner on the unit sphere before the radii stretch it per axis.
        // Jitter moves it only along its line from the centre: 0.4 gives scales from 0.8 to 1.2.
        p = centre + glm::normalize(p) * radii * scale;
    }
    for (const auto& f : kFaces)
        Triangle(v[static_cast<size_t>(f[0])], v[static_cast<size_t>(f[1])], v[static_cast<size_t>(f[2])],
                 centre);
}

}  // namespace Assetgen
