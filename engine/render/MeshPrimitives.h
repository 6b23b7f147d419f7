#pragma once

#include <memory>

#include "engine/geometry/Mesh.h"

namespace Engine {

// Built-in shapes, centred on the origin, clockwise front faces, with normals and texture
// coordinates. `flat` gives every triangle its own vertices and normal (the faceted look).
class MeshPrimitives {
public:
    static std::shared_ptr<Mesh> Cube(bool flat = true);  ///< 1 m on each side.
    // Radius 0.5; `segments` around [Limit: 3..256], half as many rings.
    static std::shared_ptr<Mesh> Sphere(int segments = 16, bool flat = false);
    // Height 2, radius 0.5, along Y.
    static std::shared_ptr<Mesh> Cylinder(int segments = 16, bool flat = false);
    // Height 2 including the caps, radius 0.5, along Y.
    static std::shared_ptr<Mesh> Capsule(int segments = 16);
    // `size` metres square in the XZ plane facing up, `cells` quads per side [Limit: 1..1024].
    static std::shared_ptr<Mesh> Plane(float size = 10.f, int cells = 10);
    // 1 m square in the XY plane facing -Z (seen by a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad();
    // 1 m square in the XY plane facing +Z: a decal whose forward axis is the surface normal.
    static std::shared_ptr<Mesh> DecalQuad();

    // Splits shared vertices so each triangle has its own, with the triangle's normal.
    static void MakeFlat(Mesh& mesh);
};

}  // namespace Engine
