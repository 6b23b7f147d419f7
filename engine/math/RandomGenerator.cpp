#include "engine/math/RandomGenerator.h"

#include <cmath>

namespace Engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    // Two consecutive splitmix64 outputs are never both zero, so the state is never the all-zero dead state.
    const uint64_t a = SplitMix64(seed);
    const uint64_t b = SplitMix64(seed);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
}

uint32_t RandomGenerator::NextUInt() {
    auto& s = state_;
    const uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.f;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min)
        return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift with rejection of the few low products that would favour some values.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold)
            product = static_cast<uint64_t>(NextUInt()) * span;
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::Range(float min, float max) {
    if (min == max)
        return min;
    const float t = Value();
    // The two-sided lerp hits both ends exactly and cannot overflow on a range as wide as all floats.
    const float r = min * (1.f - t) + max * t;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

Vector3 RandomGenerator::InsideUnitSphere() {
    // Rejection from the cube uses only exact arithmetic, so results match across maths libraries.
    for (;;) {
        const Vector3 p(Signed(), Signed(), Signed());
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        const Vector3 p(Signed(), Signed(), Signed());
        const float sqrLength = glm::dot(p, p);
        if (sqrLength <= 1.f && sqrLength > 1e-6f)
            return p / std::sqrt(sqrLength);
    }
}

Vector2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Signed(), Signed());
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

Quaternion RandomGenerator::Rotation() {
    // A direction uniform in 4D is a rotation uniform over all orientations.
    for (;;) {
        const Quaternion q(Signed(), Signed(), Signed(), Signed());
        const float sqrLength = glm::dot(q, q);
        if (sqrLength <= 1.f && sqrLength > 1e-6f)
            return q / std::sqrt(sqrLength);
    }
}

}  // namespace Engine
