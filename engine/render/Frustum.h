#pragma once

#include "engine/geometry/Bounds.h"
#include "engine/math/Vector.h"

namespace Engine {

// The six planes of a view volume, read from a view-projection matrix (clip z from -w to w).
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection);
    // False only when the box is wholly outside one plane (a few boxes near corners pass).
    bool Intersects(const Bounds& box) const;
    // False only when the ball is wholly outside one plane.
    bool IntersectsSphere(Vector3 centre, float radius) const;

private:
    Vector4 planes[6];  ///< (normal, distance); inside where dot(normal, p) + distance >= 0.
};

}  // namespace Engine
