#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/Bounds.h"
#include "engine/math/Vector.h"

namespace Engine {

// Triangle mesh data on the CPU, shared by rendering, physics mesh colliders, navigation and import.
// Triangles are grouped in sub-meshes (one material each); a triangle's index counts across all
// sub-meshes in order, which is what physics reports for a hit.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  ///< Empty or one per vertex.
    std::vector<Vector2> uv;       ///< Empty or one per vertex.
    std::vector<Vector4> colors;   ///< Empty or one per vertex (r, g, b, a).

    int subMeshCount() const { return static_cast<int>(submeshes.size()); }
    const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    void SetTriangles(std::vector<uint32_t> indices, int subMesh);
    int triangleCount() const;
    // The sub-mesh holding triangle `triangleIndex`, or -1.
    int SubMeshOfTriangle(int triangleIndex) const;

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return box; }
    // Changes whenever the data changes, so GPU copies know when to upload again.
    uint64_t version() const { return changeCount; }
    void MarkChanged() { ++changeCount; }

private:
    std::vector<std::vector<uint32_t>> submeshes;
    Bounds box;
    uint64_t changeCount = 1;
};

}  // namespace Engine
