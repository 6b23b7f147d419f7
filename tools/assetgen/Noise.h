#pragma once

#include <array>
#include <cstdint>

namespace Assetgen {

// Smooth value noise from a seeded lattice; `period` makes it wrap (tileable textures), 0 leaves it open.
class Noise {
public:
    explicit Noise(uint64_t seed);

    /// About -1..1, smooth between lattice points one unit apart.
    float Value(float x, float y, int period = 0) const;
    /// Sum of `octaves` layers, each twice as fine and half as strong; about -1..1.
    float Fractal(float x, float y, int octaves, int period = 0) const;

private:
    float Lattice(int x, int y) const;

    std::array<uint16_t, 512> permutation{};
    std::array<float, 256> values{};
};

}  // namespace Assetgen
