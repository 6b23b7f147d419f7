#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/math/Vector.h"

namespace Engine {

// Scalar helpers for gameplay code. Angles are degrees unless a name says otherwise.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    /// Smallest positive float (a denormal); Approximately() uses a relative tolerance instead.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Abs(float v) { return v < 0.f ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float v) { return std::exp(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// Mixed calls such as Clamp(speed, 0, 10) would be ambiguous between the two above; any float makes it
    /// float.
    template <typename V, typename A, typename B>
    requires std::is_arithmetic_v<V> && std::is_arithmetic_v<A> && std::is_arithmetic_v<B> &&
        (std::floating_point<V> || std::floating_point<A> ||
         std::floating_point<B>)static constexpr float Clamp(V value, A min, B max) {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

    /// t is clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
    }
    /// Lerp between angles in degrees the short way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
    /// Quadratic ease in and out from `from` to `to`; t is clamped to [0, 1].
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.f - 2.f * t);
        return from + (to - from) * t;
    }

    /// Steps at most maxDelta towards target and lands on it exactly.
    static float MoveTowards(float current, float target, float maxDelta);
    /// MoveTowards for degrees, going the short way round; returns target itself once within reach.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed turn from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// Wraps t into [0, length); 0 when length is not positive.
    static float Repeat(float t, float length);
    /// Bounces t between 0 and length.
    static float PingPong(float t, float length);

    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
    /// Equal within a relative tolerance of about one part in a million.
    static bool Approximately(float a, float b);

    /// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    static float Round(float v) { return std::nearbyint(v); }
    // The *ToInt conversions saturate at the int range and give 0 for NaN rather than being undefined.
    static int RoundToInt(float v) { return ToIntSaturated(std::nearbyint(v)); }
    static int FloorToInt(float v) { return ToIntSaturated(std::floor(v)); }
    static int CeilToInt(float v) { return ToIntSaturated(std::ceil(v)); }

    /// Length of the current frame in seconds, published by the frame loop; 0.02 until it runs.
    static float FrameDeltaTime();
    static void SetFrameDeltaTime(float seconds);

    // Critically damped spring towards target: smoothTime is roughly the time to get there, maxSpeed caps the
    // speed, and a step that would pass the target lands on it with zero velocity instead.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = FrameDeltaTime());
    /// SmoothDamp for degrees, going the short way round; the result is not wrapped.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed = Infinity, float deltaTime = FrameDeltaTime());
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed = Infinity, float deltaTime = FrameDeltaTime());
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed = Infinity, float deltaTime = FrameDeltaTime());

    /// Shortest text that reads back as the same float: "0.1", "2", "-1.5", "1e+20", "inf", "nan".
    static std::string ToText(float v);

private:
    static int ToIntSaturated(float integral);
};

}  // namespace Engine
