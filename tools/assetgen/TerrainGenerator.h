#pragma once

#include <vector>

#include "tools/assetgen/LandscapeStyle.h"
#include "tools/assetgen/OutputTree.h"

namespace Assetgen {

// The level's three 512 x 512 m landscapes: a green valley (levels 1-10, under terrain/), a dry canyon
// country (terrain/canyon/) and a misty swamp (terrain/swamp/). Each gets its height samples, four
// splat layers (grass, dirt, rock, sand) with their tileable textures and alpha map, the sky palette,
// and a level.json tying them together.
class TerrainGenerator {
public:
    static constexpr int kResolution = 257;  ///< Height samples per side.
    static constexpr int kAlphaResolution = 256;
    static constexpr float kSize = 512.f;  ///< Metres per side.
    static constexpr float kMaxHeight = 48.f;

    static std::vector<LandscapeStyle> Styles();
    /// The valley's heights in metres, row-major [z * kResolution + x].
    static std::vector<float> Heights();
    static std::vector<float> Heights(const LandscapeStyle& style);
    static void Write(OutputTree& out);
    static void Write(OutputTree& out, const LandscapeStyle& style);
};

}  // namespace Assetgen
