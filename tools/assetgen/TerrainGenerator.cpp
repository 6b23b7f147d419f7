#include "tools/assetgen/TerrainGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/JsonNumber.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/PngWriter.h"

namespace Assetgen {

namespace {

using Engine::Vector3;

float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

struct Hill {
    float x, z, height, radius;
};

// Hills ringed around the open middle, a low sandy basin, and a rim that closes the map in.
float HeightAt(const Noise& noise, const std::vector<Hill>& hills, float x, float z) {
    float h = 6.f + 5.f * noise.Fractal(x / 96.f, z / 96.f, 4);
    for (const Hill& hill : hills) {
        const float d2 =
            ((x - hill.x) * (x - hill.x) + (z - hill.z) * (z - hill.z)) / (hill.radius * hill.radius);
        h += hill.height * std::exp(-d2 * 0.5f);
    }
    const float basin = ((x - 330.f) * (x - 330.f) + (z - 200.f) * (z - 200.f)) / (45.f * 45.f);
    h -= 7.f * std::exp(-basin * 0.5f);
    const float edge = std::min({x, z, TerrainGenerator::kSize - x, TerrainGenerator::kSize - z});
    h += 26.f * SmoothStep(56.f, 0.f, edge);
    return std::clamp(h, 0.f, TerrainGenerator::kMaxHeight);
}

// A tileable picture: noise at a 128-pixel period mixed between two tones, then a detail pass.
Image SplatTexture(int layer) {
    constexpr int kSide = 128;
    const Noise noise(900u + static_cast<uint64_t>(layer));
    Engine::RandomGenerator random(1700u + static_cast<uint64_t>(layer));
    static constexpr std::array<std::array<Vector3, 2>, 4> kTones{
        {{{{0.26f, 0.42f, 0.16f}, {0.40f, 0.56f, 0.22f}}},
         {{{0.38f, 0.28f, 0.18f}, {0.52f, 0.40f, 0.27f}}},
         {{{0.40f, 0.40f, 0.40f}, {0.58f, 0.57f, 0.54f}}},
         {{{0.76f, 0.68f, 0.50f}, {0.86f, 0.79f, 0.60f}}}}};
    const auto& tone = kTones[static_cast<size_t>(layer)];
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float fx = static_cast<float>(x) / 16.f, fy = static_cast<float>(y) / 16.f;
            float t = 0.5f + 0.5f * noise.Fractal(fx, fy, 4, 8);
            if (layer == 2)  // Rock: sharp strata.
                t = 0.5f + 0.5f * std::sin(static_cast<float>(y) / 128.f * 6.2831853f * 3.f +
                                           noise.Fractal(fx, fy, 3, 8) * 4.f);
            if (layer == 3)  // Sand: wind ripples.
                t = 0.6f * t +
                    0.4f * (0.5f + 0.5f * std::sin(static_cast<float>(x + y) / 128.f * 6.2831853f * 8.f +
                                                   noise.Value(fx, fy, 8) * 2.f));
            image.At(x, y) = Engine::Vector4(tone[0] + (tone[1] - tone[0]) * t, 1.f);
        }
    // Details that read at walking distance: blades, pebbles, cracks, grains.
    for (int i = 0; i < (layer == 0 ? 260 : 90); ++i) {
        const float x = static_cast<float>(random.Range(0, kSide)),
                    y = static_cast<float>(random.Range(0, kSide));
        const float shade = random.Range(0.75f, 1.25f);
        const Vector3 c = tone[layer == 0 ? 1 : 0] * shade;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                // Draw into the picture and its wrapped copies so details cross the seams.
                const float ox = x + static_cast<float>(dx * kSide), oy = y + static_cast<float>(dy * kSide);
                if (layer == 0)
                    image.Line(ox, oy, ox + 1.f, oy - 4.f, 1.f, Engine::Vector4(c * 1.1f, 0.8f));
                else if (layer == 1)
                    image.Circle(ox, oy, 1.4f, Engine::Vector4(c * 0.8f, 0.7f));
                else if (layer == 2)
                    image.Line(ox, oy, ox + 6.f, oy + 2.f, 1.f, Engine::Vector4(c * 0.7f, 0.6f));
                else
                    image.Circle(ox, oy, 0.7f, Engine::Vector4(c * 0.85f, 0.6f));
            }
    }
    return image;
}

}  // namespace

std::vector<float> TerrainGenerator::Heights() {
    const Noise noise(4242u);
    Engine::RandomGenerator random(77u);
    std::vector<Hill> hills;
    for (int i = 0; i < 6; ++i) {
        const float angle = 6.2831853f * (static_cast<float>(i) + random.Range(0.f, 0.6f)) / 6.f;
        const float distance = random.Range(120.f, 185.f);
        hills.push_back({256.f + std::cos(angle) * distance, 256.f + std::sin(angle) * distance,
                         random.Range(20.f, 32.f), random.Range(34.f, 50.f)});
    }
    std::vector<float> heights(static_cast<size_t>(kResolution * kResolution));
    const float step = kSize / static_cast<float>(kResolution - 1);
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights[static_cast<size_t>(z * kResolution + x)] =
                HeightAt(noise, hills, static_cast<float>(x) * step, static_cast<float>(z) * step);
    return heights;
}

void TerrainGenerator::Write(OutputTree& out) {
    using Json = nlohmann::ordered_json;
    const std::vector<float> heights = Heights();
    std::vector<uint8_t> raw;
    raw.reserve(heights.size() * 2);
    for (float h : heights) {
        const auto v = static_cast<uint16_t>(std::lround(h / kMaxHeight * 65535.f));
        raw.push_back(static_cast<uint8_t>(v & 0xFFu));
        raw.push_back(static_cast<uint8_t>(v >> 8));
    }
    out.Write("terrain/height.r16", raw);

    // Splat weights per alpha cell from height and slope: rock on steep or high ground, sand in the
    // basin, dirt in noisy patches, grass elsewhere. Bytes of a cell sum to 255.
    const Noise patches(5151u);
    const float cell = kSize / static_cast<float>(kAlphaResolution);
    const float step = kSize / static_cast<float>(kResolution - 1);
    auto sample = [&](float x, float z) {
        const float fx = std::clamp(x / step, 0.f, static_cast<float>(kResolution - 1));
        const float fz = std::clamp(z / step, 0.f, static_cast<float>(kResolution - 1));
        const int x0 = std::min(static_cast<int>(fx), kResolution - 2),
                  z0 = std::min(static_cast<int>(fz), kResolution - 2);
        const float u = fx - static_cast<float>(x0), v = fz - static_cast<float>(z0);
        auto at = [&](int ix, int iz) { return heights[static_cast<size_t>(iz * kResolution + ix)]; };
        return (at(x0, z0) * (1 - u) + at(x0 + 1, z0) * u) * (1 - v) +
               (at(x0, z0 + 1) * (1 - u) + at(x0 + 1, z0 + 1) * u) * v;
    };
    std::vector<uint8_t> alpha;
    alpha.reserve(static_cast<size_t>(kAlphaResolution * kAlphaResolution * 4));
    for (int row = 0; row < kAlphaResolution; ++row)
        for (int column = 0; column < kAlphaResolution; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) * cell,
                        z = (static_cast<float>(row) + 0.5f) * cell;
            const float h = sample(x, z);
            const float slope =
                std::hypot(sample(x + 1.f, z) - sample(x - 1.f, z), sample(x, z + 1.f) - sample(x, z - 1.f)) *
                0.5f;
            const float rock = std::max(SmoothStep(0.42f, 0.65f, slope), SmoothStep(33.f, 38.f, h));
            const float sand = SmoothStep(3.2f, 1.6f, h) * (1.f - rock);
            const float dirt =
                SmoothStep(0.25f, 0.5f, patches.Fractal(x / 40.f, z / 40.f, 3)) * (1.f - rock - sand);
            const std::array<float, 4> w{std::max(0.f, 1.f - rock - sand - dirt), dirt, rock, sand};
            // Largest-remainder rounding keeps every cell's bytes summing to exactly 255.
            std::array<int, 4> bytes{};
            std::array<float, 4> rest{};
            int total = 0;
            for (size_t k = 0; k < 4; ++k) {
                const float scaled = w[k] * 255.f;
                bytes[k] = static_cast<int>(std::floor(scaled));
                rest[k] = scaled - static_cast<float>(bytes[k]);
                total += bytes[k];
            }
            while (total < 255) {
                const auto k = static_cast<size_t>(std::max_element(rest.begin(), rest.end()) - rest.begin());
                ++bytes[k];
                rest[k] = -1.f;
                ++total;
            }
            for (int b : bytes)
                alpha.push_back(static_cast<uint8_t>(b));
        }
    out.Write("terrain/splat.png", PngWriter::Rgba8(kAlphaResolution, kAlphaResolution, alpha));

    static constexpr std::array<const char*, 4> kLayers{"grass", "dirt", "rock", "sand"};
    Json layers = Json::array();
    for (int layer = 0; layer < 4; ++layer) {
        const Image texture = SplatTexture(layer);
        const std::string path = std::string("terrain/") + kLayers[static_cast<size_t>(layer)] + ".png";
        out.Write(path, PngWriter::Rgba8(texture.width(), texture.height(), texture.Rgba8()));
        layers.push_back(
            {{"name", kLayers[static_cast<size_t>(layer)]}, {"texture", path}, {"tileSize", {8, 8}}});
    }

    // Sky: a vertical gradient strip the renderer can stretch, and the palette as numbers.
    const Engine::Vector4 zenith{0.32f, 0.52f, 0.78f, 1.f}, horizon{0.76f, 0.84f, 0.88f, 1.f};
    Image sky(4, 128);
    sky.Gradient(0, 0, 4, 128, zenith, horizon);
    out.Write("terrain/sky.png", PngWriter::Rgba8(sky.width(), sky.height(), sky.Rgba8()));
    auto colour = [](Engine::Vector4 c) {
        return Json::array({ShortFloat(c.r), ShortFloat(c.g), ShortFloat(c.b)});
    };

    float highest = 0.f;
    int above = 0;
    for (float h : heights) {
        highest = std::max(highest, h);
        above += h > 24.f ? 1 : 0;
    }
    Json level;
    level["resolution"] = kResolution;
    level["size"] = {ShortFloat(kSize), ShortFloat(kMaxHeight), ShortFloat(kSize)};
    level["heightFile"] = "terrain/height.r16";
    level["heightFormat"] = "uint16 little-endian, rows along +z from z = 0, 0..65535 maps to 0..size[1]";
    level["alphamap"] = "terrain/splat.png";
    level["alphamapResolution"] = kAlphaResolution;
    level["layers"] = layers;
    level["sky"] = {{"texture", "terrain/sky.png"},
                    {"zenith", colour(zenith)},
                    {"horizon", colour(horizon)},
                    {"fog", colour({0.72f, 0.80f, 0.84f, 1.f})},
                    {"sun", colour({1.f, 0.95f, 0.84f, 1.f})},
                    {"sunDirection", {ShortFloat(-0.35f), ShortFloat(-0.8f), ShortFloat(0.48f)}},
                    {"ambient", colour({0.42f, 0.46f, 0.52f, 1.f})}};
    level["highestPoint"] = ShortFloat(std::round(highest * 10.f) / 10.f);
    level["shareAbove24"] = ShortFloat(
        std::round(static_cast<float>(above) / static_cast<float>(heights.size()) * 1000.f) / 1000.f);
    out.Write("terrain/level.json", level.dump(2) + "\n");
}

}  // namespace Assetgen
