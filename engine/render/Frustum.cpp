/*
 * Reads six clip planes out of a matrix by adding and subtracting its rows, then rejects boxes and
 * balls by their signed distance to each plane.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace Engine {

Frustum::Frustum(const Matrix4x4& m) {
    // glm indexes columns first, so a row gathers one component from all four columns.
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    // With unit normals the dot products are distances; a zero normal is left undivided.
    for (Vector4& p : planes) {
        const float length = glm::length(Vector3(p));
        if (length > 0.f)
            p /= length;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        // The half-size projected on the normal: how far the box reaches towards the inside.
        const float reach =
            box.extents.x * std::abs(n.x) + box.extents.y * std::abs(n.y) + box.extents.z * std::abs(n.z);
        if (glm::dot(n, box.center) + p.w + reach < 0.f)
            return false;
    }
    return true;
}

bool Frustum::IntersectsSphere(Vector3 centre, float radius) const {
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), centre) + p.w < -radius * glm::length(Vector3(p)))
            return false;
    return true;
}

}  // namespace Engine
