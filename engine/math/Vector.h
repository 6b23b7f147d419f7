#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  ///< Constructor order is (w, x, y, z).
using Matrix4x4 = glm::mat4;
using Color = glm::vec4;  ///< r, g, b, a.

// Vector helpers gameplay code reaches for every frame. World space is left-handed, Y up, metres.
class Vec {
public:
    /// Below this length a vector has no usable direction.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 back() { return {0.f, 0.f, -1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 left() { return {-1.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }

    template <glm::length_t L>
    static float Dot(const glm::vec<L, float>& a, const glm::vec<L, float>& b) {
        return glm::dot(a, b);
    }
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

    template <glm::length_t L>
    static float SqrMagnitude(const glm::vec<L, float>& v) {
        return glm::dot(v, v);
    }
    template <glm::length_t L>
    static float Magnitude(const glm::vec<L, float>& v) {
        return std::sqrt(glm::dot(v, v));
    }
    template <glm::length_t L>
    static float Distance(const glm::vec<L, float>& a, const glm::vec<L, float>& b) {
        return Magnitude(b - a);
    }

    /// Unit vector along v; a vector shorter than kNormalizeEpsilon comes back as zero.
    template <glm::length_t L>
    static glm::vec<L, float> Normalized(const glm::vec<L, float>& v) {
        const float length = Magnitude(v);
        return length > kNormalizeEpsilon ? v / length : glm::vec<L, float>(0.f);
    }

    /// Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        // atan2 keeps small angles accurate where acos of a dot product loses them.
        return glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
    }
    static float Angle(const Vector2& from, const Vector2& to) {
        return glm::degrees(std::atan2(std::abs(from.x * to.y - from.y * to.x), glm::dot(from, to)));
    }

    /// Angle in degrees, positive when turning from `from` to `to` is clockwise looking along `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        const float angle = Angle(from, to);
        return glm::dot(axis, glm::cross(from, to)) < 0.f ? -angle : angle;
    }

    /// Part of v along onNormal (any length); zero when onNormal is zero.
    template <glm::length_t L>
    static glm::vec<L, float> Project(const glm::vec<L, float>& v, const glm::vec<L, float>& onNormal) {
        const float sqrLength = glm::dot(onNormal, onNormal);
        if (sqrLength < kNormalizeEpsilon * kNormalizeEpsilon)
            return glm::vec<L, float>(0.f);
        return onNormal * (glm::dot(v, onNormal) / sqrLength);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        return v - Project(v, planeNormal);
    }

    template <glm::length_t L>
    static glm::vec<L, float> ClampMagnitude(const glm::vec<L, float>& v, float maxLength) {
        const float sqrLength = glm::dot(v, v);
        if (sqrLength <= maxLength * maxLength)
            return v;
        return v * (maxLength / std::sqrt(sqrLength));
    }

    /// t is clamped to [0, 1].
    template <glm::length_t L>
    static glm::vec<L, float> Lerp(const glm::vec<L, float>& a, const glm::vec<L, float>& b, float t) {
        return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f));
    }
    template <glm::length_t L>
    static glm::vec<L, float> LerpUnclamped(const glm::vec<L, float>& a, const glm::vec<L, float>& b,
                                            float t) {
        return a + (b - a) * t;
    }

    /// Steps at most maxDistanceDelta towards target and lands on it exactly.
    template <glm::length_t L>
    static glm::vec<L, float> MoveTowards(const glm::vec<L, float>& current, const glm::vec<L, float>& target,
                                          float maxDistanceDelta) {
        const glm::vec<L, float> delta = target - current;
        const float distance = Magnitude(delta);
        if (distance <= maxDistanceDelta || distance == 0.f)
            return target;
        return current + delta * (maxDistanceDelta / distance);
    }

    template <glm::length_t L>
    static glm::vec<L, float> Scale(const glm::vec<L, float>& a, const glm::vec<L, float>& b) {
        return a * b;
    }

    /// Mirrors direction off a surface with unit normal inNormal.
    template <glm::length_t L>
    static glm::vec<L, float> Reflect(const glm::vec<L, float>& direction,
                                      const glm::vec<L, float>& inNormal) {
        return direction - inNormal * (2.f * glm::dot(inNormal, direction));
    }
};

}  // namespace Engine
