/*
 * Turns landscape recipes into game files: height samples, a splat map weighting four ground
 * layers, tileable ground textures, a sky strip and a JSON description. Styles() builds the
 * recipes, each holding a height function that captures its own noise; Heights() samples that
 * function on a grid and clamps the result; Write() derives the rest from those samples and the
 * recipe's numbers. The layer order grass, dirt, rock, sand runs through tones, texture drawing,
 * splat bytes and JSON, so it must change in all of them together.
 */
#include "tools/assetgen/TerrainGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/JsonNumber.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/PngWriter.h"

namespace Assetgen {

namespace {

using Engine::Vector3;

// Eases from 0 at e0 to 1 at e1 and stays flat outside. The edges may come in falling order:
// SmoothStep(56, 0, edge) gives 1 at the border, 0.5 at 28 m and 0 from 56 m inwards, which is how
// the rims are raised. Equal edges would divide by zero.
float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// One Gaussian mound. The radius is its spread, not its outer limit: at that distance exp(-0.5),
// about 61 % of the height, is left.
struct Hill {
    float x, z, height, radius;
};

// Hills ringed around the open middle, a low sandy basin, and a rim that closes the map in.
float HeightAt(const Noise& noise, const std::vector<Hill>& hills, float x, float z) {
    float h = 6.f + 5.f * noise.Fractal(x / 96.f, z / 96.f, 4);
    for (const Hill& hill : hills) {
        // Squared distance in units of the radius, so no square root is needed. Overlapping hills
        // add up, and the final clamp stops a stack from passing kMaxHeight.
        const float d2 =
            ((x - hill.x) * (x - hill.x) + (z - hill.z) * (z - hill.z)) / (hill.radius * hill.radius);
        h += hill.height * std::exp(-d2 * 0.5f);
    }
    const float basin = ((x - 330.f) * (x - 330.f) + (z - 200.f) * (z - 200.f)) / (45.f * 45.f);
    h -= 7.f * std::exp(-basin * 0.5f);
    // Distance to the nearest border, so one rule raises the rim on all four sides and reaches the
    // full 26 m on the border itself.
    const float edge = std::min({x, z, TerrainGenerator::kSize - x, TerrainGenerator::kSize - z});
    h += 26.f * SmoothStep(56.f, 0.f, edge);
    return std::clamp(h, 0.f, TerrainGenerator::kMaxHeight);
}

// Adds the canyon's features one by one onto a plain around 9 m and returns the sum unclamped;
// Heights() is what limits it to 0..kMaxHeight.
float CanyonHeight(const Noise& noise, float x, float z) {
    float h = 9.f + 4.f * noise.Fractal(x / 110.f, z / 110.f, 4);
    // Rock spires between the end points along the rim, each on a skirt of scree: the spire is too steep
    // to stand on anywhere, so nothing that drops onto it is stranded; the scree walks down to the plain.
    static constexpr std::array<std::array<float, 4>, 8> kMesas{{{165.f, 62.f, 30.f, 18.f},
                                                                 {350.f, 55.f, 28.f, 16.f},
                                                                 {55.f, 165.f, 28.f, 17.f},
                                                                 {55.f, 350.f, 26.f, 15.f},
                                                                 {458.f, 160.f, 28.f, 18.f},
                                                                 {460.f, 345.f, 27.f, 16.f},
                                                                 {165.f, 458.f, 28.f, 17.f},
                                                                 {345.f, 462.f, 30.f, 18.f}}};
    for (const auto& m : kMesas) {
        // Rows are x, z, radius, height. d is 0 at the centre and 1 at the radius; the small noise
        // term, also counted in radii, roughens the outline.
        const float d = std::hypot(x - m[0], z - m[1]) / m[2] + 0.05f * noise.Value(x / 6.f, z / 6.f);
        // The scree gives up to 0.3 of the height across the full radius; the spire is a straight
        // cone inside 0.42 of it and gives up to 0.9. Without noise the first row's spire climbs
        // 16.2 m over 12.6 m, about 1.29 per metre, and its peak adds 21.6 m in all. Widening 0.42
        // or lowering 0.9 makes the spires easier to stand on.
        h += m[3] * (0.3f * SmoothStep(1.f, 0.f, d) + 0.9f * std::max(0.f, 1.f - d / 0.42f));
    }
    // A dry wash winding north to south through the middle.
    const float wash = std::abs(x - (256.f + 70.f * std::sin(z / 85.f)));
    h -= 3.5f * std::exp(-(wash * wash) / (2.f * 12.f * 12.f));
    // A waterhole where the wash bends (the water line sits at 4.5 m).
    const float hole = ((x - 272.f) * (x - 272.f) + (z - 250.f) * (z - 250.f)) / (30.f * 30.f);
    // At z = 250 the wash line runs near x = 270, beside the hole's centre at 272, so the two cuts
    // add up to almost 9.5 m there. Moving one means moving the other.
    h -= 6.f * std::exp(-hole * 1.5f);
    const float edge = std::min({x, z, TerrainGenerator::kSize - x, TerrainGenerator::kSize - z});
    h += 26.f * SmoothStep(60.f, 0.f, edge);
    return h;
}

// Lays broad mounds and small humps, cuts the ponds and raises the rim. Like CanyonHeight it
// leaves the clamping to Heights().
float SwampHeight(const Noise& noise, float x, float z) {
    float h = 5.f + 2.2f * noise.Fractal(x / 70.f, z / 70.f, 4) + 1.2f * noise.Fractal(x / 18.f, z / 18.f, 2);
    // Ponds below the water line (3 m), away from the end points and the boulders.
    static constexpr std::array<std::array<float, 3>, 6> kPonds{{{160.f, 150.f, 26.f},
                                                                 {345.f, 118.f, 22.f},
                                                                 {370.f, 340.f, 28.f},
                                                                 {170.f, 360.f, 24.f},
                                                                 {262.f, 248.f, 18.f},
                                                                 {420.f, 200.f, 16.f}}};
    for (const auto& p : kPonds) {
        // Rows are x, z, radius. A pond cuts 4.5 m at its centre and still about 1.4 m at its
        // radius, so low ground reaches past that circle.
        const float d2 = ((x - p[0]) * (x - p[0]) + (z - p[1]) * (z - p[1])) / (p[2] * p[2]);
        h -= 4.5f * std::exp(-d2 * 1.2f);
    }
    const float edge = std::min({x, z, TerrainGenerator::kSize - x, TerrainGenerator::kSize - z});
    h += 20.f * SmoothStep(56.f, 0.f, edge);
    return h;
}

// A tileable picture: noise at a 128-pixel period mixed between two tones, then a detail pass.
Image SplatTexture(const LandscapeStyle& style, int layer) {
    constexpr int kSide = 128;
    const Noise noise(style.textureSeed + static_cast<uint64_t>(layer));
    Engine::RandomGenerator random(style.textureSeed + 800u + static_cast<uint64_t>(layer));
    const auto& tone = style.tones[static_cast<size_t>(layer)];
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Sixteen pixels make one noise unit, so the 128-pixel side spans 8 units, the same 8
            // passed as the period below. Changing the side or the divisor alone opens a seam at
            // the tile's edge.
            const float fx = static_cast<float>(x) / 16.f, fy = static_cast<float>(y) / 16.f;
            float t = 0.5f + 0.5f * noise.Fractal(fx, fy, 4, 8);
            // Three whole sine turns over the 128 rows make the top and bottom edges meet; a
            // fractional count would break the tiling. The noise only bends the bands.
            if (layer == 2)  // Rock: sharp strata.
                t = 0.5f + 0.5f * std::sin(static_cast<float>(y) / 128.f * 6.2831853f * 3.f +
                                           noise.Fractal(fx, fy, 3, 8) * 4.f);
            // The ripples follow x + y and so run diagonally; 8 whole turns per side keep both
            // seams closed.
            if (layer == 3)  // Sand: wind ripples.
                t = 0.6f * t +
                    0.4f * (0.5f + 0.5f * std::sin(static_cast<float>(x + y) / 128.f * 6.2831853f * 8.f +
                                                   noise.Value(fx, fy, 8) * 2.f));
            image.At(x, y) = Engine::Vector4(tone[0] + (tone[1] - tone[0]) * t, 1.f);
        }
    // Details that read at walking distance: blades, pebbles, cracks, grains.
    for (int i = 0; i < (layer == 0 ? 260 : 90); ++i) {
        // Position and shade are drawn once, before the nine copies, because a detail crossing a
        // border must look the same on both sides.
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

// Uses the first entry of Styles(), so the valley has to stay at index 0.
std::vector<float> TerrainGenerator::Heights() {
    return Heights(Styles().front());
}

// Samples row by row along z, the order height.r16 keeps. The clamp matters because not every
// height function limits itself and Write() scales the result into 16 bits.
std::vector<float> TerrainGenerator::Heights(const LandscapeStyle& style) {
    std::vector<float> heights(static_cast<size_t>(kResolution * kResolution));
    // 257 samples have 256 gaps, so the step is 512 / 256 = 2 m and the last sample lies on the
    // far border.
    const float step = kSize / static_cast<float>(kResolution - 1);
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights[static_cast<size_t>(z * kResolution + x)] = std::clamp(
                style.height(static_cast<float>(x) * step, static_cast<float>(z) * step), 0.f, kMaxHeight);
    return heights;
}

std::vector<LandscapeStyle> TerrainGenerator::Styles() {
    // The vector gets its full size first because valley, canyon and swamp are references into it;
    // growing it later could leave them dangling.
    std::vector<LandscapeStyle> styles(3);
    LandscapeStyle& valley = styles[0];
    valley.name = "valley";
    valley.folder = "terrain";
    {
        // The lambda below copies these shared pointers, so the noise and the hills outlive this
        // block.
        const auto noise = std::make_shared<Noise>(4242u);
        Engine::RandomGenerator random(77u);
        auto hills = std::make_shared<std::vector<Hill>>();
        for (int i = 0; i < 6; ++i) {
            // Each hill has its own 60-degree sector and shifts by up to 36 degrees within it, so
            // neighbours stay at least 24 degrees apart. Hill 1 lands between 60 and 96 degrees.
            const float angle = 6.2831853f * (static_cast<float>(i) + random.Range(0.f, 0.6f)) / 6.f;
            const float distance = random.Range(120.f, 185.f);
            // Values in braces are evaluated left to right, so height is drawn before radius.
            // Adding or reordering draws moves the later hills.
            hills->push_back({256.f + std::cos(angle) * distance, 256.f + std::sin(angle) * distance,
                              random.Range(20.f, 32.f), random.Range(34.f, 50.f)});
        }
        valley.height = [noise, hills](float x, float z) { return HeightAt(*noise, *hills, x, z); };
    }
    // Pairs in layer order; SplatTexture mixes from the first colour of a pair to the second. The
    // valley sets no texture seed or splat thresholds, so it keeps LandscapeStyle's defaults.
    valley.tones = {{{{{0.26f, 0.42f, 0.16f}, {0.40f, 0.56f, 0.22f}}},
                     {{{0.38f, 0.28f, 0.18f}, {0.52f, 0.40f, 0.27f}}},
                     {{{0.40f, 0.40f, 0.40f}, {0.58f, 0.57f, 0.54f}}},
                     {{{0.76f, 0.68f, 0.50f}, {0.86f, 0.79f, 0.60f}}}}};
    valley.zenith = {0.32f, 0.52f, 0.78f, 1.f};
    valley.horizon = {0.76f, 0.84f, 0.88f, 1.f};
    valley.fog = {0.72f, 0.80f, 0.84f, 1.f};
    valley.sun = {1.f, 0.95f, 0.84f, 1.f};
    valley.ambient = {0.42f, 0.46f, 0.52f, 1.f};
    valley.sunDirection = {-0.35f, -0.8f, 0.48f};

    // Canyon country: a rolling plain cut by a dry wash, walled in by terraced mesas and a stepped rim.
    LandscapeStyle& canyon = styles[1];
    canyon.name = "canyon";
    canyon.folder = "terrain/canyon";
    canyon.textureSeed = 1900u;
    {
        const auto noise = std::make_shared<Noise>(5353u);
        canyon.height = [noise](float x, float z) { return CanyonHeight(*noise, x, z); };
    }
    // Slopes are metres of rise per metre: rock starts at 0.5 and is complete at 0.8. The spires
    // rise by more than 1.2 before noise, well above that band.
    canyon.rockSlope0 = 0.5f;
    canyon.rockSlope1 = 0.8f;
    canyon.rockHeight0 = 21.f;
    canyon.rockHeight1 = 24.f;
    // Write() fades sand in downwards, from none at sandHigh to full at sandLow, so sandHigh must
    // stay the larger.
    canyon.sandHigh = 7.f;
    canyon.sandLow = 5.f;
    canyon.dirtLow = 0.1f;
    canyon.dirtHigh = 0.4f;
    canyon.tones = {{{{{0.52f, 0.46f, 0.24f}, {0.68f, 0.60f, 0.33f}}},
                     {{{0.55f, 0.34f, 0.20f}, {0.68f, 0.45f, 0.28f}}},
                     {{{0.56f, 0.27f, 0.16f}, {0.78f, 0.47f, 0.30f}}},
                     {{{0.80f, 0.62f, 0.42f}, {0.90f, 0.73f, 0.52f}}}}};
    canyon.zenith = {0.20f, 0.22f, 0.45f, 1.f};
    canyon.horizon = {0.95f, 0.62f, 0.38f, 1.f};
    canyon.fog = {0.80f, 0.56f, 0.42f, 1.f};
    canyon.sun = {1.f, 0.66f, 0.40f, 1.f};
    canyon.ambient = {0.42f, 0.34f, 0.36f, 1.f};
    canyon.sunDirection = {-0.55f, -0.25f, 0.80f};

    // Swamp forest: low, wet ground with ponds between mossy mounds, closed in by a wooded rim.
    LandscapeStyle& swamp = styles[2];
    swamp.name = "swamp";
    swamp.folder = "terrain/swamp";
    swamp.textureSeed = 2900u;
    {
        const auto noise = std::make_shared<Noise>(6464u);
        swamp.height = [noise](float x, float z) { return SwampHeight(*noise, x, z); };
    }
    swamp.rockSlope0 = 0.55f;
    swamp.rockSlope1 = 0.9f;
    swamp.rockHeight0 = 20.f;
    swamp.rockHeight1 = 26.f;
    // The band is centred on the 3 m water line, where the sand factor is 0.5, so pond shores
    // blend gradually.
    swamp.sandHigh = 3.4f;
    swamp.sandLow = 2.6f;
    // These bound the patch noise, not a height. A noise value of 0.2 gives a dirt factor of about
    // 0.61 here against 0.26 in the canyon.
    swamp.dirtLow = 0.f;
    swamp.dirtHigh = 0.35f;
    swamp.tones = {{{{{0.16f, 0.26f, 0.10f}, {0.26f, 0.36f, 0.14f}}},
                    {{{0.20f, 0.16f, 0.10f}, {0.30f, 0.24f, 0.15f}}},
                    {{{0.28f, 0.32f, 0.26f}, {0.42f, 0.46f, 0.38f}}},
                    {{{0.22f, 0.20f, 0.13f}, {0.32f, 0.29f, 0.19f}}}}};
    swamp.zenith = {0.42f, 0.48f, 0.46f, 1.f};
    swamp.horizon = {0.66f, 0.70f, 0.64f, 1.f};
    swamp.fog = {0.60f, 0.65f, 0.60f, 1.f};
    swamp.sun = {0.78f, 0.80f, 0.70f, 1.f};
    swamp.ambient = {0.40f, 0.44f, 0.42f, 1.f};
    swamp.sunDirection = {-0.3f, -0.7f, 0.6f};
    return styles;
}

void TerrainGenerator::Write(OutputTree& out) {
    for (const LandscapeStyle& style : Styles())
        Write(out, style);
}

// Writes one landscape under style.folder. The same heights feed the raw file, the splat map and
// the statistics, so all three describe the same ground; level.json goes last and names the files
// written before it.
void TerrainGenerator::Write(OutputTree& out, const LandscapeStyle& style) {
    using Json = nlohmann::ordered_json;
    const std::string folder = style.folder + "/";
    const std::vector<float> heights = Heights(style);
    std::vector<uint8_t> raw;
    raw.reserve(heights.size() * 2);
    for (float h : heights) {
        // 24 m becomes 32767.5, rounds to 32768 and is stored as bytes 0x00, 0x80. The clamp in
        // Heights() keeps v within 16 bits, and the heightFormat text has to match this scaling
        // and byte order.
        const auto v = static_cast<uint16_t>(std::lround(h / kMaxHeight * 65535.f));
        raw.push_back(static_cast<uint8_t>(v & 0xFFu));
        raw.push_back(static_cast<uint8_t>(v >> 8));
    }
    out.Write(folder + "height.r16", raw);

    // Splat weights per alpha cell from height and slope: rock on steep or high ground, sand in the
    // basin, dirt in noisy patches, grass elsewhere. Bytes of a cell sum to 255.
    const Noise patches(5151u);
    // Cells and height steps are both 2 m, but cells are read at their centres: the first, at 1 m,
    // falls midway between two height samples.
    const float cell = kSize / static_cast<float>(kAlphaResolution);
    const float step = kSize / static_cast<float>(kResolution - 1);
    auto sample = [&](float x, float z) {
        const float fx = std::clamp(x / step, 0.f, static_cast<float>(kResolution - 1));
        const float fz = std::clamp(z / step, 0.f, static_cast<float>(kResolution - 1));
        // Capping the index at 255 keeps x0 + 1 on the grid. At x = 512, fx is 256, x0 stays 255
        // and u becomes 1, which picks the last sample.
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
            // Central differences over 2 m, halved to rise per metre; hypot joins both axes into
            // the steepest slope. Centres run from 1 to 511 m, so reaching 1 m further stays on
            // the map.
            const float slope =
                std::hypot(sample(x + 1.f, z) - sample(x - 1.f, z), sample(x, z + 1.f) - sample(x, z - 1.f)) *
                0.5f;
            // Layers claim ground in turn: rock, then sand from what rock leaves, then dirt, and
            // grass takes the remainder. Rock 0.5 with a sand factor of 0.5 and a dirt factor of
            // 0.4 gives sand 0.25, dirt 0.1 and grass 0.15.
            const float rock = std::max(SmoothStep(style.rockSlope0, style.rockSlope1, slope),
                                        SmoothStep(style.rockHeight0, style.rockHeight1, h));
            const float sand = SmoothStep(style.sandHigh, style.sandLow, h) * (1.f - rock);
            const float dirt =
                SmoothStep(style.dirtLow, style.dirtHigh, patches.Fractal(x / 40.f, z / 40.f, 3)) *
                (1.f - rock - sand);
            const std::array<float, 4> w{std::max(0.f, 1.f - rock - sand - dirt), dirt, rock, sand};
            // Largest-remainder rounding keeps every cell's bytes summing to exactly 255.
            std::array<int, 4> bytes{};
            // Weights 0.5, 0, 0.25, 0.25 scale to 127.5, 0, 63.75, 63.75 and floor to a total of
            // 253. The two missing units go to the largest remainders, giving 127, 0, 64, 64.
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
                // Drops this channel below any real remainder, so the next unit goes to another
                // one.
                rest[k] = -1.f;
                ++total;
            }
            for (int b : bytes)
                alpha.push_back(static_cast<uint8_t>(b));
        }
    out.Write(folder + "splat.png", PngWriter::Rgba8(kAlphaResolution, kAlphaResolution, alpha));

    // The index is both the layer number given to SplatTexture and the byte position within a
    // splat cell.
    static constexpr std::array<const char*, 4> kLayers{"grass", "dirt", "rock", "sand"};
    Json layers = Json::array();
    for (int layer = 0; layer < 4; ++layer) {
        const Image texture = SplatTexture(style, layer);
        const std::string path = folder + kLayers[static_cast<size_t>(layer)] + ".png";
        out.Write(path, PngWriter::Rgba8(texture.width(), texture.height(), texture.Rgba8()));
        layers.push_back(
            {{"name", kLayers[static_cast<size_t>(layer)]}, {"texture", path}, {"tileSize", {8, 8}}});
    }

    // Sky: a vertical gradient strip the renderer can stretch, and the palette as numbers.
    const Engine::Vector4 zenith = style.zenith, horizon = style.horizon;
    Image sky(4, 128);
    sky.Gradient(0, 0, 4, 128, zenith, horizon);
    out.Write(folder + "sky.png", PngWriter::Rgba8(sky.width(), sky.height(), sky.Rgba8()));
    auto colour = [](Engine::Vector4 c) {
        return Json::array({ShortFloat(c.r), ShortFloat(c.g), ShortFloat(c.b)});
    };

    float highest = 0.f;
    int above = 0;
    for (float h : heights) {
        highest = std::max(highest, h);
        // The limit is repeated in the key shareAbove24, so change both together. Ground at
        // exactly 24 m does not count.
        above += h > 24.f ? 1 : 0;
    }
    // ordered_json keeps keys in the order they are set, so moving these lines reorders the file.
    Json level;
    level["resolution"] = kResolution;
    level["size"] = {ShortFloat(kSize), ShortFloat(kMaxHeight), ShortFloat(kSize)};
    level["heightFile"] = folder + "height.r16";
    level["heightFormat"] = "uint16 little-endian, rows along +z from z = 0, 0..65535 maps to 0..size[1]";
    level["alphamap"] = folder + "splat.png";
    level["alphamapResolution"] = kAlphaResolution;
    level["layers"] = layers;
    level["sky"] = {{"texture", folder + "sky.png"},
                    {"zenith", colour(zenith)},
                    {"horizon", colour(horizon)},
                    {"fog", colour(style.fog)},
                    {"sun", colour(style.sun)},
                    {"sunDirection",
                     {ShortFloat(style.sunDirection.x), ShortFloat(style.sunDirection.y),
                      ShortFloat(style.sunDirection.z)}},
                    {"ambient", colour(style.ambient)}};
    level["highestPoint"] = ShortFloat(std::round(highest * 10.f) / 10.f);
    level["shareAbove24"] = ShortFloat(
        std::round(static_cast<float>(above) / static_cast<float>(heights.size()) * 1000.f) / 1000.f);
    out.Write(folder + "level.json", level.dump(2) + "\n");
}

}  // namespace Assetgen
