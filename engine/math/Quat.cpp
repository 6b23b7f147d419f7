#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Wraps degrees into [0, 360) in double so a turn a hair below zero reads 0, not 360.
float WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0)
        r += 360.0;
    const float f = static_cast<float>(r);
    return f < 360.f ? f : 0.f;
}

// Below this, a direction or a rotation axis is too short to trust.
constexpr float kTinySqr = 1e-12f;

}  // namespace

Quaternion Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3(0.f, 1.f, 0.f)) * AngleAxis(x, Vector3(1.f, 0.f, 0.f)) *
           AngleAxis(z, Vector3(0.f, 0.f, 1.f));
}

Vector3 Quat::EulerAngles(Quaternion q) {
    // Work on the matrix R = Ry * Rx * Rz in double, which keeps angles near the vertical well conditioned.
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double n = w * w + x * x + y * y + z * z;
    if (!(n > 0.0))
        return Vector3(0.f);
    const double s = 2.0 / n;
    const double m00 = 1.0 - s * (y * y + z * z);
    const double m02 = s * (x * z + w * y);
    const double m10 = s * (x * y + w * z);
    const double m11 = 1.0 - s * (x * x + z * z);
    const double m12 = s * (y * z - w * x);
    const double m20 = s * (x * z - w * y);
    const double m22 = 1.0 - s * (x * x + y * y);

    // R's row 1 is (cos x sin z, cos x cos z, -sin x); its column 2 is (sin y cos x, -sin x, cos y cos x).
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-5) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down yaw and roll turn about the same axis; with roll 0, row 0 is (cos y, .,
        // .) and row 2 is (-sin y, ., .).
        yaw = std::atan2(-m20, m00);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return Vector3(WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees),
                   WrapDegrees(roll * kToDegrees));
}

Quaternion Quat::AngleAxis(float degrees, Vector3 axis) {
    const float sqrLength = glm::dot(axis, axis);
    if (sqrLength < kTinySqr)
        return Identity();
    return glm::angleAxis(glm::radians(degrees), axis / std::sqrt(sqrLength));
}

Quaternion Quat::LookRotation(Vector3 forward, Vector3 up) {
    const float forwardSqr = glm::dot(forward, forward);
    if (forwardSqr < kTinySqr)
        return Identity();
    const Vector3 f = forward / std::sqrt(forwardSqr);
    const float upSqr = glm::dot(up, up);
    Vector3 right = upSqr < kTinySqr ? Vector3(0.f) : glm::cross(up / std::sqrt(upSqr), f);
    const float rightSqr = glm::dot(right, right);
    if (rightSqr < 1e-10f)
        return FromToRotation(Vector3(0.f, 0.f, 1.f), f);
    right /= std::sqrt(rightSqr);
    // Left-handed axes still satisfy x = y cross z for these matrices, so the columns are right, up, forward.
    const glm::mat3 basis(right, glm::cross(f, right), f);
    return Normalize(glm::quat_cast(basis));
}

Quaternion Quat::FromToRotation(Vector3 from, Vector3 to) {
    const float fromSqr = glm::dot(from, from);
    const float toSqr = glm::dot(to, to);
    if (fromSqr < kTinySqr || toSqr < kTinySqr)
        return Identity();
    const Vector3 a = from / std::sqrt(fromSqr);
    const Vector3 b = to / std::sqrt(toSqr);
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any perpendicular, preferring the vertical so a level
        // about-face is a pure yaw.
        Vector3 axis = Vec::ProjectOnPlane(Vector3(0.f, 1.f, 0.f), a);
        if (glm::dot(axis, axis) < 1e-6f)
            axis = Vec::ProjectOnPlane(Vector3(1.f, 0.f, 0.f), a);
        axis = glm::normalize(axis);
        return Quaternion(0.f, axis.x, axis.y, axis.z);
    }
    const Vector3 c = glm::cross(a, b);
    return Normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

Quaternion Quat::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.f || maxDegrees >= angle)
        return Normalize(to);
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quat::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.f, 1.f));
}

Quaternion Quat::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = Normalize(a);
    b = Normalize(b);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations: the sine ratio loses precision, and a straight line is as good.
    if (cosTheta > 0.9995f)
        return Normalize(a + (b - a) * t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    return Normalize(a * (std::sin((1.f - t) * theta) / sinTheta) + b * (std::sin(t * theta) / sinTheta));
}

Quaternion Quat::Lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    a = Normalize(a);
    b = Normalize(b);
    if (glm::dot(a, b) < 0.f)
        b = -b;
    return Normalize(a * (1.f - t) + b * t);
}

float Quat::Angle(Quaternion a, Quaternion b) {
    // The relative turn's half angle from atan2 stays exact for tiny angles, where acos of a dot is off.
    const Quaternion r = glm::conjugate(a) * b;
    const float halfAngle = std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w));
    return glm::degrees(2.f * halfAngle);
}

Quaternion Quat::Inverse(Quaternion q) {
    const float n = glm::dot(q, q);
    if (!(n > 0.f))
        return Identity();
    return glm::conjugate(q) / n;
}

Quaternion Quat::Normalize(Quaternion q) {
    const float n = glm::dot(q, q);
    if (!(n > 0.f))
        return Identity();
    return q / std::sqrt(n);
}

}  // namespace Engine
