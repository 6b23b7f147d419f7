#pragma once

#include <vector>

#include "tools/assetgen/ModelData.h"

namespace Assetgen {

// Adds convex low-poly primitives to a mesh: every face gets its own vertices and normal (flat shading)
// and is wound so that cross(b - a, c - a) points out of the solid.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& target) : mesh(target) {}

    /// Colour of the faces added next; faces turned downwards blend towards `under` (a lighter belly).
    void Paint(Vector3 top, Vector3 under);
    void Paint(Vector3 colour) { Paint(colour, colour); }

    void Box(Vector3 centre, Vector3 size);
    /// A prism along from -> to whose rectangular section shrinks from w0 x h0 to w1 x h1 (width along x).
    void Segment(Vector3 from, Vector3 to, float w0, float h0, float w1, float h1);
    /// A `sides`-sided prism (or cone when r1 is 0) along from -> to.
    void Tube(Vector3 from, Vector3 to, float r0, float r1, int sides);
    /// A flat polygon (x, y in the plane spanned by `right` and `up`) extruded `thickness` along their
    /// normal.
    void Slab(Vector3 centre, Vector3 right, Vector3 up, const std::vector<Engine::Vector2>& outline,
              float thickness);
    /// A faceted ball: an icosahedron, each corner moved by `jitter` (0..1) with the given seed.
    void Blob(Vector3 centre, Vector3 radii, float jitter, uint64_t seed);

    /// One triangle outward from `inside`; used by the solids above.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside);

private:
    /// Adds the hull faces of `ring0` and `ring1` (same count) with their caps.
    void Loft(const std::vector<Vector3>& ring0, const std::vector<Vector3>& ring1);

    MeshData& mesh;
    Vector3 topColour{0.8f, 0.8f, 0.8f};
    Vector3 underColour{0.8f, 0.8f, 0.8f};
};

}  // namespace Assetgen
