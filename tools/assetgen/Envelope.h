#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Assetgen {

// Shapes over time that clips are written with; t in seconds, results 0..1 unless said.
namespace Envelope {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

inline float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}
/// 0 before t0, eases to 1 at t1 and stays.
inline float Ramp(float t, float t0, float t1) {
    return Smooth((t - t0) / (t1 - t0));
}
/// Eases 0 -> 1 over [t0, t1], holds, and back to 0 over [t2, t3].
inline float Hold(float t, float t0, float t1, float t2, float t3) {
    return Ramp(t, t0, t1) * (1.f - Ramp(t, t2, t3));
}
/// Rises and falls once over [t0, t1].
inline float Bump(float t, float t0, float t1) {
    if (t <= t0 || t >= t1)
        return 0.f;
    return std::sin(std::numbers::pi_v<float> * (t - t0) / (t1 - t0));
}
/// sin over a cycle of `period` seconds, shifted by `phase` cycles.
inline float Wave(float t, float period, float phase = 0.f) {
    return std::sin(kTau * (t / period + phase));
}

}  // namespace Envelope

}  // namespace Assetgen
