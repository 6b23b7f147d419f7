#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Vector.h"

namespace Engine {

// Deterministic random numbers: the same seed gives the same sequence on every platform, so replays and
// procedural spawns repeat exactly. The core is xoshiro128** with its state filled by splitmix64 from the
// seed.
class RandomGenerator {
public:
    /// Seed of a generator nobody seeded: the bytes of "QUORVANE".
    static constexpr uint64_t kDefaultSeed = 0x51554F5256414E45ull;

    RandomGenerator() { Seed(kDefaultSeed); }
    explicit RandomGenerator(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    /// Next raw 32 bits.
    uint32_t NextUInt();

    /// Uniform on [0, 1], both ends included.
    float Value();
    /// Uniform on min <= r < max; min when max <= min.
    int Range(int min, int max);
    /// Uniform on [min, max] (either order); min when they are equal.
    float Range(float min, float max);

    /// Uniform in the solid ball of radius 1.
    Vector3 InsideUnitSphere();
    /// Uniform on the sphere of radius 1.
    Vector3 OnUnitSphere();
    /// Uniform in the disc of radius 1.
    Vector2 InsideUnitCircle();
    /// Uniform over all rotations, unit length.
    Quaternion Rotation();

private:
    /// Uniform on [-1, 1].
    float Signed() { return 2.f * Value() - 1.f; }

    std::array<uint32_t, 4> state_{};
};

}  // namespace Engine
