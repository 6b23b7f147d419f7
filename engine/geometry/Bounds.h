/*
 * Stores a box as centre and half size and derives its corners on demand. Growing it goes through
 * the corners: take the outer minimum and maximum, then convert back with FromMinMax.
 */
#pragma once

#include <algorithm>

#include "engine/math/Vector.h"

namespace Engine {

// An axis-aligned box by centre and half size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  ///< Half the size on each axis. [Limit: >= 0]

    // Needs min <= max on each axis, or the extents turn negative. On one axis, 2 and 6 give
    // centre 4 and extent 2.
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    // A default box is a point at the origin, which stays inside: adding (4, 0, 0) gives centre
    // (2, 0, 0).
    void Encapsulate(Vector3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
};

}  // namespace Engine
