/*
 * Seeded value noise: the constructor fills a shuffled table and random values, Lattice hashes a
 * grid point to one value, Value blends the four around a position, and Fractal sums octaves of
 * that.
 */
#include "tools/assetgen/Noise.h"

#include <cmath>
#include <numeric>

#include "engine/math/RandomGenerator.h"

namespace Assetgen {

Noise::Noise(uint64_t seed) {
    Engine::RandomGenerator random(seed);
    std::array<uint16_t, 256> order{};
    std::iota(order.begin(), order.end(), uint16_t{0});
    for (int i = 255; i > 0; --i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.Range(0, i + 1))]);
    // The order is stored twice so that Lattice can add iy, up to 255, to an entry without
    // wrapping the index.
    for (size_t i = 0; i < 512; ++i)
        permutation[i] = order[i & 255u];
    for (float& v : values)
        v = random.Range(-1.f, 1.f);
}

float Noise::Lattice(int x, int y) const {
    const auto ix = static_cast<size_t>(x & 255);
    const auto iy = static_cast<size_t>(y & 255);
    return values[permutation[permutation[ix] + iy]];
}

float Noise::Value(float x, float y, int period) const {
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        auto wrap = [period](int v) { return ((v % period) + period) % period; };
        // With period 4, cell 3 takes its right edge from column 0, which makes the pattern tile.
        x0 = wrap(x0), x1 = wrap(x1), y0 = wrap(y0), y1 = wrap(y1);
    }
    // This curve is flat at both ends, so cell borders leave no visible creases.
    auto fade = [](float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); };
    const float u = fade(x - fx), v = fade(y - fy);
    const float a = Lattice(x0, y0) + (Lattice(x1, y0) - Lattice(x0, y0)) * u;
    const float b = Lattice(x0, y1) + (Lattice(x1, y1) - Lattice(x0, y1)) * u;
    return a + (b - a) * v;
}

float Noise::Fractal(float x, float y, int octaves, int period) const {
    float sum = 0.f, amplitude = 1.f, norm = 0.f;
    for (int o = 0; o < octaves; ++o) {
        sum += Value(x, y, period) * amplitude;
        norm += amplitude;
        // The period doubles along with the coordinates, so every octave repeats over the same
        // input distance.
        x *= 2.f, y *= 2.f, period *= 2;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes, 1.75 for three octaves, keeps the result within the range
    // of a single octave.
    return sum / norm;
}

}  // namespace Assetgen
