#pragma once

#include <cstdint>

#include "engine/math/RandomGenerator.h"

namespace Engine {

// The game's shared generator, for main-thread gameplay code. Until Seed() is called it starts from
// RandomGenerator::kDefaultSeed, so an unseeded session still repeats. Components that want their own stream
// seed one from it: RandomGenerator mine(Random::Global().NextUInt()).
class Random {
public:
    static RandomGenerator& Global();

    static void Seed(uint64_t seed) { Global().Seed(seed); }
    /// Uniform on min <= r < max; min when max <= min.
    static int Range(int min, int max) { return Global().Range(min, max); }
    /// Uniform on [min, max]; min when they are equal.
    static float Range(float min, float max) { return Global().Range(min, max); }
    /// Uniform on [0, 1], both ends included.
    static float value() { return Global().Value(); }
    static Vector3 insideUnitSphere() { return Global().InsideUnitSphere(); }
    static Vector3 onUnitSphere() { return Global().OnUnitSphere(); }
    static Vector2 insideUnitCircle() { return Global().InsideUnitCircle(); }
    static Quaternion rotation() { return Global().Rotation(); }
};

}  // namespace Engine
