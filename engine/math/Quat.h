#pragma once

#include "engine/math/Vector.h"

namespace Engine {

// Rotation helpers over Quaternion. Angles are degrees; a positive turn about an axis is clockwise looking
// along it, and Euler angles (x, y, z) mean roll about z first, then pitch about x, then yaw about y.
class Quat {
public:
    static Quaternion Identity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

    /// Rotation Ry(y) * Rx(x) * Rz(z).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Euler angles of q, each in [0, 360), pitch read within 90 of level. Looking straight up or down,
    /// yaw takes all of the turn about the vertical and z is 0.
    static Vector3 EulerAngles(Quaternion q);

    /// Turn about axis (any length); identity for a zero axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation whose +Z points along forward and whose +Y is as close to up as possible. Identity for a zero
    /// forward; a forward parallel to up turns +Z onto it the shortest way.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3(0.f, 1.f, 0.f));
    /// Shortest rotation turning direction from onto direction to; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Turns from towards to by at most maxDegrees, landing on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// Spherical interpolation the short way round; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalized linear interpolation the short way round; cheaper than Slerp, t is clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);

    /// Angle in degrees of the turn between two rotations, [0, 180]; q and -q count as equal.
    static float Angle(Quaternion a, Quaternion b);
    static float Dot(Quaternion a, Quaternion b) { return glm::dot(a, b); }
    /// Identity for a zero quaternion.
    static Quaternion Inverse(Quaternion q);
    /// Unit length; identity for a zero quaternion.
    static Quaternion Normalize(Quaternion q);
    /// q applied to v; q is expected to be unit length.
    static Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }
};

}  // namespace Engine
