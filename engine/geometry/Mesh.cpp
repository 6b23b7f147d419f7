/*
 * Edits and queries the per-sub-mesh index lists and derives normals and bounds from the vertices.
 * Nothing is derived automatically: after changing vertices or triangles, call RecalculateNormals
 * and RecalculateBounds. Only SetTriangles and RecalculateNormals advance the version here.
 */
#include "engine/geometry/Mesh.h"

#include "engine/math/Vector.h"

namespace Engine {

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // The function returns a reference, so a bad index needs an empty list that outlives the call.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount())
        return none;
    return submeshes[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0)
        return;
    // Gaps are filled with empty sub-meshes: setting 3 on a mesh that has one creates 1 and 2
    // empty.
    if (subMesh >= subMeshCount())
        submeshes.resize(static_cast<size_t>(subMesh) + 1);
    submeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    MarkChanged();
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes)
        n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::SubMeshOfTriangle(int triangleIndex) const {
    if (triangleIndex < 0)
        return -1;
    int first = 0;
    for (int i = 0; i < subMeshCount(); ++i) {
        int count = static_cast<int>(submeshes[static_cast<size_t>(i)].size() / 3);
        // With sub-meshes of 4 and 6 triangles, index 5 is past the first 4 but below 10, giving
        // sub-mesh 1; index 10 gives -1.
        if (triangleIndex < first + count)
            return i;
        first += count;
    }
    return -1;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0, 0, 0));
    for (const auto& s : submeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            if (s[i] >= vertices.size() || s[i + 1] >= vertices.size() || s[i + 2] >= vertices.size())
                continue;
            Vector3 a = vertices[s[i]], b = vertices[s[i + 1]], c = vertices[s[i + 2]];
            // Left-handed, clockwise front faces: (b - a) × (c - a) points out.
            Vector3 n = glm::cross(b - a, c - a);
            // The cross product's length is twice the triangle's area, so larger triangles pull a
            // shared vertex's normal harder. Normalising must wait until all are summed.
            normals[s[i]] += n;
            normals[s[i + 1]] += n;
            normals[s[i + 2]] += n;
        }
    }
    for (Vector3& n : normals)
        n = Vec::Normalized(n);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        box = Bounds();
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    box = Bounds::FromMinMax(lo, hi);
}

}  // namespace Engine
